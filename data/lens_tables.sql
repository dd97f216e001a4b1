-- The prescription tables of a lens & glass data file (.lgf) and of a lens export file (.lxf).
-- [Rx] holds one header row per prescription, its 21 fields in the order the program copies them by
-- position; [Rx Detail] one row per surface, Surf 1..n unique within the prescription.

CREATE TABLE [Rx] (
  RxName TEXT NOT NULL COLLATE NOCASE CHECK (length(RxName) BETWEEN 1 AND 25),
  Description TEXT COLLATE NOCASE,
  Mfg TEXT COLLATE NOCASE,
  [Design FL] REAL CHECK (typeof([Design FL]) IN ('integer', 'real', 'null')),
  [Dia(1)] REAL DEFAULT 0 CHECK (typeof([Dia(1)]) IN ('integer', 'real', 'null')),
  Units TEXT COLLATE NOCASE,
  [Design nm] REAL CHECK (typeof([Design nm]) IN ('integer', 'real', 'null')),
  [Object Dist] TEXT COLLATE NOCASE,
  [Object Medium] TEXT COLLATE NOCASE,
  SFactor REAL DEFAULT 0 CHECK (typeof(SFactor) IN ('integer', 'real', 'null')),
  Xo REAL DEFAULT 0 CHECK (typeof(Xo) IN ('integer', 'real', 'null')),
  Yo REAL DEFAULT 0 CHECK (typeof(Yo) IN ('integer', 'real', 'null')),
  RelF REAL CHECK (typeof(RelF) IN ('integer', 'real', 'null')),
  RelD REAL CHECK (typeof(RelD) IN ('integer', 'real', 'null')),
  ReadOnly INTEGER NOT NULL DEFAULT 0 CHECK (typeof(ReadOnly) = 'integer'),
  Author TEXT COLLATE NOCASE CHECK (length(Author) <= 15),
  [Object Angle] REAL CHECK (typeof([Object Angle]) IN ('integer', 'real', 'null')),
  [Object Height] REAL CHECK (typeof([Object Height]) IN ('integer', 'real', 'null')),
  Link TEXT COLLATE NOCASE CHECK (length(Link) <= 255),
  [Red nm] TEXT COLLATE NOCASE,
  [Blue nm] TEXT COLLATE NOCASE
);
-- Names are unique without regard to letter case.
CREATE UNIQUE INDEX [RxName] ON [Rx] (RxName);

CREATE TABLE [Rx Detail] (
  RxName TEXT NOT NULL COLLATE NOCASE,
  Surf INTEGER NOT NULL CHECK (typeof(Surf) IN ('integer', 'real', 'null')),
  Type TEXT COLLATE NOCASE,
  Medium TEXT COLLATE NOCASE,
  Diameter REAL DEFAULT 0 CHECK (typeof(Diameter) IN ('integer', 'real', 'null')),
  R_of_C REAL DEFAULT 0 CHECK (typeof(R_of_C) IN ('integer', 'real', 'null')),
  Ecc REAL DEFAULT 0 CHECK (typeof(Ecc) IN ('integer', 'real', 'null')),
  BVal REAL DEFAULT 0 CHECK (typeof(BVal) IN ('integer', 'real', 'null')),
  CVal REAL DEFAULT 0 CHECK (typeof(CVal) IN ('integer', 'real', 'null')),
  DVal REAL DEFAULT 0 CHECK (typeof(DVal) IN ('integer', 'real', 'null')),
  mAxis REAL DEFAULT 0 CHECK (typeof(mAxis) IN ('integer', 'real', 'null')),
  XDist REAL DEFAULT 0 CHECK (typeof(XDist) IN ('integer', 'real', 'null')),
  YDist REAL DEFAULT 0 CHECK (typeof(YDist) IN ('integer', 'real', 'null')),
  Components TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX [Rx Detail Surf] ON [Rx Detail] (RxName, Surf);

-- A prescription's surfaces go with it: loading a later prescription of the same name collects every
-- [Rx Detail] row of that name. A trigger rather than a foreign key, because an enforced foreign key
-- makes a whole INSERT OR IGNORE fail instead of skipping the offending rows.
CREATE TRIGGER [Rx Delete Detail] AFTER DELETE ON [Rx]
BEGIN
  DELETE FROM [Rx Detail] WHERE RxName = OLD.RxName;
END;
