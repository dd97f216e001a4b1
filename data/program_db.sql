-- The program database "Velmora.tvl": settings, the working copy of the current prescription and
-- the staging table of Edit > Insert > Rx. The tables [Rx], [Rx Detail] and [Glass Catalog] are not
-- here: they belong to the lens & glass data file, which the program attaches at start-up (a table of
-- the same name here would shadow the attached one). The updatable query [Glass Catalog Query] is
-- made per connection when the data file is attached, since a stored view cannot refer to another file.
--
-- Number columns refuse text that is no number, as a typed database column does; statements that must
-- skip such rows instead of failing say INSERT OR IGNORE / UPDATE OR IGNORE.

-- The one settings row; statements on it carry no WHERE clause.
CREATE TABLE [Program Defaults] (
  FormSize TEXT COLLATE NOCASE,
  LinkFilePath TEXT COLLATE NOCASE,
  Author TEXT COLLATE NOCASE CHECK (length(Author) <= 15),
  Password TEXT,
  [Suppress Hints] INTEGER NOT NULL DEFAULT 0 CHECK (typeof([Suppress Hints]) = 'integer'),
  SpotPts REAL CHECK (typeof(SpotPts) IN ('integer', 'real', 'null')),
  FontName TEXT COLLATE NOCASE,
  FontSize REAL CHECK (typeof(FontSize) IN ('integer', 'real', 'null')),
  NewRxUnits TEXT COLLATE NOCASE,
  NewObjectMedium TEXT COLLATE NOCASE,
  NewDesignNM TEXT COLLATE NOCASE,
  NewObjectDistance TEXT COLLATE NOCASE,
  NewObjectAngle REAL CHECK (typeof(NewObjectAngle) IN ('integer', 'real', 'null')),
  NewObjectHeight REAL CHECK (typeof(NewObjectHeight) IN ('integer', 'real', 'null')),
  ExtendedRays REAL CHECK (typeof(ExtendedRays) IN ('integer', 'real', 'null')),
  GrayScaleLevels REAL CHECK (typeof(GrayScaleLevels) IN ('integer', 'real', 'null')),
  BlackThreshhold REAL CHECK (BlackThreshhold IS NULL OR (typeof(BlackThreshhold) IN ('integer', 'real') AND BlackThreshhold BETWEEN 1 AND 255))
);

INSERT INTO [Program Defaults] VALUES (
  'Auto',              -- FormSize: chosen from the screen size at each start
  NULL,                -- LinkFilePath: "Velmora_data.lgf" (relative to the data folder), written by the setup step
  'Administrator',     -- Author: lists every prescription until an author name is set
  NULL,                -- Password: none set
  0,                   -- Suppress Hints
  300,                 -- SpotPts
  'Liberation Sans',   -- FontName: the printed report's columns are laid out for Arial's metrics
  8,                   -- FontSize: at 8 points
  'mm',                -- NewRxUnits
  'AIR',               -- NewObjectMedium
  '  587.6 Helium d',  -- NewDesignNM
  '-INF',              -- NewObjectDistance
  0,                   -- NewObjectAngle
  0,                   -- NewObjectHeight
  15,                  -- ExtendedRays
  7,                   -- GrayScaleLevels
  128                  -- BlackThreshhold
);

-- The working copy: the columns of [Rx Detail] in the same order (rows are copied in by column
-- position), then the indices at the design, object-space, red and blue wavelengths, then the points
-- where the last trace met each surface. Index and ray columns stay Null until a refresh writes them.
-- Surf is unique at every moment; blocks are renumbered through an offset of 1000.
CREATE TABLE [Rx Detail Temp] (
  RxName TEXT COLLATE NOCASE,
  Surf INTEGER CHECK (typeof(Surf) IN ('integer', 'real', 'null')),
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
  Components TEXT COLLATE NOCASE,
  N REAL CHECK (typeof(N) IN ('integer', 'real', 'null')),
  No REAL CHECK (typeof(No) IN ('integer', 'real', 'null')),
  Nred REAL CHECK (typeof(Nred) IN ('integer', 'real', 'null')),
  Nblue REAL CHECK (typeof(Nblue) IN ('integer', 'real', 'null')),
  XmTop REAL CHECK (typeof(XmTop) IN ('integer', 'real', 'null')),
  YmTop REAL CHECK (typeof(YmTop) IN ('integer', 'real', 'null')),
  XmBot REAL CHECK (typeof(XmBot) IN ('integer', 'real', 'null')),
  YmBot REAL CHECK (typeof(YmBot) IN ('integer', 'real', 'null')),
  XzTop REAL CHECK (typeof(XzTop) IN ('integer', 'real', 'null')),
  YzTop REAL CHECK (typeof(YzTop) IN ('integer', 'real', 'null')),
  XzBot REAL CHECK (typeof(XzBot) IN ('integer', 'real', 'null')),
  YzBot REAL CHECK (typeof(YzBot) IN ('integer', 'real', 'null')),
  XrTop REAL CHECK (typeof(XrTop) IN ('integer', 'real', 'null')),
  YrTop REAL CHECK (typeof(YrTop) IN ('integer', 'real', 'null')),
  XrBot REAL CHECK (typeof(XrBot) IN ('integer', 'real', 'null')),
  YrBot REAL CHECK (typeof(YrBot) IN ('integer', 'real', 'null')),
  XbTop REAL CHECK (typeof(XbTop) IN ('integer', 'real', 'null')),
  YbTop REAL CHECK (typeof(YbTop) IN ('integer', 'real', 'null')),
  XbBot REAL CHECK (typeof(XbBot) IN ('integer', 'real', 'null')),
  YbBot REAL CHECK (typeof(YbBot) IN ('integer', 'real', 'null')),
  XoTop REAL CHECK (typeof(XoTop) IN ('integer', 'real', 'null')),
  YoTop REAL CHECK (typeof(YoTop) IN ('integer', 'real', 'null')),
  XoBot REAL CHECK (typeof(XoBot) IN ('integer', 'real', 'null')),
  YoBot REAL CHECK (typeof(YoBot) IN ('integer', 'real', 'null')),
  XoChief REAL CHECK (typeof(XoChief) IN ('integer', 'real', 'null')),
  YoChief REAL CHECK (typeof(YoChief) IN ('integer', 'real', 'null'))
);
CREATE UNIQUE INDEX [Rx Detail Temp Surf] ON [Rx Detail Temp] (Surf);

-- Staging rows of a library prescription being inserted into the current one: the [Rx Detail]
-- columns, no key, since the rows are renumbered here before they are appended.
CREATE TABLE [Rx Detail Append] (
  RxName TEXT COLLATE NOCASE,
  Surf INTEGER CHECK (typeof(Surf) IN ('integer', 'real', 'null')),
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
