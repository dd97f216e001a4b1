-- The glass catalogue of a lens & glass data file: per medium its maker, cost, Abbe number, the
-- index at the fifteen catalogue lines (columns named by the line's wavelength in nm), and the index
-- Calc at the last custom wavelength Wavelength. -1 marks a reflecting medium.
CREATE TABLE [Glass Catalog] (
  Medium TEXT NOT NULL COLLATE NOCASE CHECK (length(Medium) >= 1),
  Mfg TEXT COLLATE NOCASE,
  Cost REAL CHECK (typeof(Cost) IN ('integer', 'real', 'null')),
  Vd REAL CHECK (typeof(Vd) IN ('integer', 'real', 'null')),
  "334" REAL CHECK (typeof("334") IN ('integer', 'real', 'null')),
  "365" REAL CHECK (typeof("365") IN ('integer', 'real', 'null')),
  "404" REAL CHECK (typeof("404") IN ('integer', 'real', 'null')),
  "435" REAL CHECK (typeof("435") IN ('integer', 'real', 'null')),
  "480" REAL CHECK (typeof("480") IN ('integer', 'real', 'null')),
  "486" REAL CHECK (typeof("486") IN ('integer', 'real', 'null')),
  "546" REAL CHECK (typeof("546") IN ('integer', 'real', 'null')),
  "587" REAL CHECK (typeof("587") IN ('integer', 'real', 'null')),
  "643" REAL CHECK (typeof("643") IN ('integer', 'real', 'null')),
  "656" REAL CHECK (typeof("656") IN ('integer', 'real', 'null')),
  "706" REAL CHECK (typeof("706") IN ('integer', 'real', 'null')),
  "852" REAL CHECK (typeof("852") IN ('integer', 'real', 'null')),
  "1014" REAL CHECK (typeof("1014") IN ('integer', 'real', 'null')),
  "1529" REAL CHECK (typeof("1529") IN ('integer', 'real', 'null')),
  "1970" REAL CHECK (typeof("1970") IN ('integer', 'real', 'null')),
  Calc REAL CHECK (typeof(Calc) IN ('integer', 'real', 'null')),
  Wavelength REAL CHECK (typeof(Wavelength) IN ('integer', 'real', 'null'))
);
CREATE UNIQUE INDEX [Glass Catalog Medium] ON [Glass Catalog] (Medium);
