-- The program database "Velmora.tvl": settings, the working copy of the current prescription and
-- the staging table of Edit > Insert > Rx. The tables [Rx], [Rx Detail] and [Glass Catalog] are not
-- here: they belong to the lens & glass data file, which the program attaches at start-up (a table of
-- the same name here would shadow the attached one). The updatable query [Glass Catalog Query] is
-- made per connection when the data file is attached, since a stored view cannot refer to another file.
--
-- Number columns refuse text that is no number, as a typed database column does; statements that must
-- skip such rows instead of failing say INSERT OR IGNORE / UPDATE OR IGNORE. The check names the two
-- types refused (text, blob) rather than the three admitted: SQLite tests a list of two by plain
-- comparisons but builds a lookup table for a longer one at every row it checks (the ray columns'
-- checks made a row update of the trace's write-back about twenty times slower).

-- The one settings row; statements on it carry no WHERE clause.
CREATE TABLE [Program Defaults] (
  FormSize TEXT COLLATE NOCASE,
  LinkFilePath TEXT COLLATE NOCASE,
  Author TEXT COLLATE NOCASE CHECK (length(Author) <= 15),
  Password TEXT,
  [Suppress Hints] INTEGER NOT NULL DEFAULT 0 CHECK (typeof([Suppress Hints]) = 'integer'),
  SpotPts REAL CHECK (typeof(SpotPts) NOT IN ('text', 'blob')),
  FontName TEXT COLLATE NOCASE,
  FontSize REAL CHECK (typeof(FontSize) NOT IN ('text', 'blob')),
  NewRxUnits TEXT COLLATE NOCASE,
  NewObjectMedium TEXT COLLATE NOCASE,
  NewDesignNM TEXT COLLATE NOCASE,
  NewObjectDistance TEXT COLLATE NOCASE,
  NewObjectAngle REAL CHECK (typeof(NewObjectAngle) NOT IN ('text', 'blob')),
  NewObjectHeight REAL CHECK (typeof(NewObjectHeight) NOT IN ('text', 'blob')),
  ExtendedRays REAL CHECK (typeof(ExtendedRays) NOT IN ('text', 'blob')),
  GrayScaleLevels REAL CHECK (typeof(GrayScaleLevels) NOT IN ('text', 'blob')),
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
  Surf INTEGER CHECK (typeof(Surf) NOT IN ('text', 'blob')),
  Type TEXT COLLATE NOCASE,
  Medium TEXT COLLATE NOCASE,
  Diameter REAL DEFAULT 0 CHECK (typeof(Diameter) NOT IN ('text', 'blob')),
  R_of_C REAL DEFAULT 0 CHECK (typeof(R_of_C) NOT IN ('text', 'blob')),
  Ecc REAL DEFAULT 0 CHECK (typeof(Ecc) NOT IN ('text', 'blob')),
  BVal REAL DEFAULT 0 CHECK (typeof(BVal) NOT IN ('text', 'blob')),
  CVal REAL DEFAULT 0 CHECK (typeof(CVal) NOT IN ('text', 'blob')),
  DVal REAL DEFAULT 0 CHECK (typeof(DVal) NOT IN ('text', 'blob')),
  mAxis REAL DEFAULT 0 CHECK (typeof(mAxis) NOT IN ('text', 'blob')),
  XDist REAL DEFAULT 0 CHECK (typeof(XDist) NOT IN ('text', 'blob')),
  YDist REAL DEFAULT 0 CHECK (typeof(YDist) NOT IN ('text', 'blob')),
  Components TEXT COLLATE NOCASE,
  N REAL CHECK (typeof(N) NOT IN ('text', 'blob')),
  No REAL CHECK (typeof(No) NOT IN ('text', 'blob')),
  Nred REAL CHECK (typeof(Nred) NOT IN ('text', 'blob')),
  Nblue REAL CHECK (typeof(Nblue) NOT IN ('text', 'blob')),
  XmTop REAL CHECK (typeof(XmTop) NOT IN ('text', 'blob')),
  YmTop REAL CHECK (typeof(YmTop) NOT IN ('text', 'blob')),
  XmBot REAL CHECK (typeof(XmBot) NOT IN ('text', 'blob')),
  YmBot REAL CHECK (typeof(YmBot) NOT IN ('text', 'blob')),
  XzTop REAL CHECK (typeof(XzTop) NOT IN ('text', 'blob')),
  YzTop REAL CHECK (typeof(YzTop) NOT IN ('text', 'blob')),
  XzBot REAL CHECK (typeof(XzBot) NOT IN ('text', 'blob')),
  YzBot REAL CHECK (typeof(YzBot) NOT IN ('text', 'blob')),
  XrTop REAL CHECK (typeof(XrTop) NOT IN ('text', 'blob')),
  YrTop REAL CHECK (typeof(YrTop) NOT IN ('text', 'blob')),
  XrBot REAL CHECK (typeof(XrBot) NOT IN ('text', 'blob')),
  YrBot REAL CHECK (typeof(YrBot) NOT IN ('text', 'blob')),
  XbTop REAL CHECK (typeof(XbTop) NOT IN ('text', 'blob')),
  YbTop REAL CHECK (typeof(YbTop) NOT IN ('text', 'blob')),
  XbBot REAL CHECK (typeof(XbBot) NOT IN ('text', 'blob')),
  YbBot REAL CHECK (typeof(YbBot) NOT IN ('text', 'blob')),
  XoTop REAL CHECK (typeof(XoTop) NOT IN ('text', 'blob')),
  YoTop REAL CHECK (typeof(YoTop) NOT IN ('text', 'blob')),
  XoBot REAL CHECK (typeof(XoBot) NOT IN ('text', 'blob')),
  YoBot REAL CHECK (typeof(YoBot) NOT IN ('text', 'blob')),
  XoChief REAL CHECK (typeof(XoChief) NOT IN ('text', 'blob')),
  YoChief REAL CHECK (typeof(YoChief) NOT IN ('text', 'blob'))
);
CREATE UNIQUE INDEX [Rx Detail Temp Surf] ON [Rx Detail Temp] (Surf);

-- Staging rows of a library prescription being inserted into the current one: the [Rx Detail]
-- columns, no key, since the rows are renumbered here before they are appended.
CREATE TABLE [Rx Detail Append] (
  RxName TEXT COLLATE NOCASE,
  Surf INTEGER CHECK (typeof(Surf) NOT IN ('text', 'blob')),
  Type TEXT COLLATE NOCASE,
  Medium TEXT COLLATE NOCASE,
  Diameter REAL DEFAULT 0 CHECK (typeof(Diameter) NOT IN ('text', 'blob')),
  R_of_C REAL DEFAULT 0 CHECK (typeof(R_of_C) NOT IN ('text', 'blob')),
  Ecc REAL DEFAULT 0 CHECK (typeof(Ecc) NOT IN ('text', 'blob')),
  BVal REAL DEFAULT 0 CHECK (typeof(BVal) NOT IN ('text', 'blob')),
  CVal REAL DEFAULT 0 CHECK (typeof(CVal) NOT IN ('text', 'blob')),
  DVal REAL DEFAULT 0 CHECK (typeof(DVal) NOT IN ('text', 'blob')),
  mAxis REAL DEFAULT 0 CHECK (typeof(mAxis) NOT IN ('text', 'blob')),
  XDist REAL DEFAULT 0 CHECK (typeof(XDist) NOT IN ('text', 'blob')),
  YDist REAL DEFAULT 0 CHECK (typeof(YDist) NOT IN ('text', 'blob')),
  Components TEXT COLLATE NOCASE
);
