#pragma once
// The current prescription, as the list and the records keep it, and the hand-over state of the
// list's row change (see rx_listing.cpp).
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/app_state_fwd.h"
#include "catalogue/listing_sql.h"
#include "catalogue/object_fields.h"
#include "platform/forms/form.h"
#include "platform/scoped_flag.h"
#include "platform/value.h"

namespace vm::catalogue {

struct CatalogueState {
  QString CurRxName;         // the prescription in the working copy
  // How often stored rows were copied into the working copy (a load, Undo): a mode armed on
  // the rows before ends, even where the rows copied hold the same values (app/made_from.h).
  uint64_t WorkingCopyFills = 0;
  int16_t RxModified = 0;    // -1 once the working copy differs from the stored prescription
  // RxModified as it was before the last key typed into the surface grid (its change handler
  // refuses a change of surface 1's diameter only on an unmodified prescription).
  int16_t RxModifiedBeforeKey = 0;
  int16_t NewRxMode = 0;     // -1 from File > New Rx until the first save
  QString SortOrder;         // the list's sort, empty for the listing's own order
  // The current surface: the surface the commands act on, set by SetCurrentSurface where it
  // changes. TextSurf only shows it and is never read back. None before any surface was current.
  std::optional<int> CurSurf;
  // The surface grid shows its rows; the expand button's "+"/"-" only shows it (SetGridExpanded).
  bool GridExpanded = false;

  // ---- the list's row change ----
  QString TargetRxName;       // the row the user moved to, kept across the save prompt's save
  QString LoadedRxUnits;      // units of the prescription last loaded
  int16_t InsertLibraryMode = 0;  // -1 while Edit > Insert > Rx waits for a pick in the list
  int16_t LibInsertAfter = 0;     // surface after which the library prescription goes; 0 = none
  int16_t SurfRowCount = 0;       // surface rows of the picked library prescription
  QString ListingSelection;   // text selected in the list when its popup opened
  int16_t SortDescending = 0; // Shift state of the last mouse move over the list
  int16_t HeaderClicked = 0;  // -1: the next row change comes from a column sort
  int16_t FilterActive = 0;   // -1 once a filter was applied since the last reset
  QString FilterExpr;         // the list's filter, "" for none
  QString RenamedRxFrom;      // the current prescription's name while the list stores a new one
  // -1 while the glass catalogue is open as a medium picker (catalogue/glass_catalog.h).
  int16_t PickGlassByIndex = 0;
  // The glass catalogue window once it was first opened; it is reused.
  std::unique_ptr<forms::Form> glassCatalog;
  // True while GridDetail_RowColChange runs: the moves of the surface grid it makes itself (the
  // cursor put back into a refused cell, Surf skipped) are not checked again.
  bool InDetailRowChange = false;
  // True while a command moves the surface grid's cursor itself (its own Tab keys, TabTwice;
  // the Trace menu's return to the current surface after it re-read the table): the cells it
  // passes were never left by the user, so the row change checks none of them.
  bool ProgramMovesCursor = false;
  // A surface's medium changed since the working copy's indices were computed.
  bool IndicesStale = false;
  // The window shows no prescription: its list shows none, or the prescription of the list's
  // row cannot be loaded (app/no_prescription.h).
  bool ShowingNoRx = false;
  // Values typed into the object boxes that the list could not write into their record as it
  // left it (the lens file in use by another program, damaged, read-only, the disk full): the
  // boxes show them again whenever the list stands on that prescription, until they are stored
  // (by Save, or by the list as it leaves the record again) or the user drops the edits
  // (catalogue/object_boxes.cpp). One value per object box, in the order of ObjectBoxesOf; an
  // Empty value for a box that held no typed value.
  struct UnstoredObjectValues {
    QString rxName;
    std::vector<Value> values;
  };
  UnstoredObjectValues UnstoredObject;
  // The object distance and height a unit conversion computed, while their boxes show them
  // rounded (catalogue/object_fields.h): Save stores these, not the rounded texts.
  KeptObjectValue KeptObjectDist;
  KeptObjectValue KeptObjectHeight;
  // The distance, angle and height boxes as they were when the focus entered one of them, on the
  // prescription listed then: a number refused as the box is left gives way to these, with what
  // the distance's rule had set in the other two (catalogue/object_boxes.cpp).
  struct ObjectBoxesEntered {
    struct Box {
      QString text;
      bool changed = false, enabled = true;
    };
    QString rxName;
    Box dist, angle, height;
  };
  ObjectBoxesEntered ObjectEntered;

  // The values the drawing derived from the current prescription as stored (kept when it was
  // loaded and at each save): when unsaved edits are dropped, the list's row gets them back in
  // place of those a redraw of the edits wrote into it. With them every field of its [Rx] row,
  // in table order: a save finding the row gone (another program deleted it) stores it whole.
  // A record kept from a lens file replaced since (fileReplaced) is stored whole by the next save.
  struct StoredListingValues {
    QString rxName;
    Value designFL, relF, relD, dia1;
    std::vector<Value> record;
    bool fileReplaced = false;
  };
  StoredListingValues StoredListing;

  // ---- the list's sort and filters (catalogue/listing_commands.h) ----
  QString FilterRxName;       // the prescription the list stands on after a reset
  QString SortClause;         // "[Field]" or "[Field] desc" while a column-head sort runs
  SqlCondition LastFilter;    // the condition of FilterExpr, re-applied after a reset
  // What the list shows while its record source is ListingShownSource: the filters applied
  // since the last reset (while FilterActive is -1) and its order. Any other record source (a
  // reset made elsewhere) means the plain list.
  std::vector<SqlCondition> AppliedFilters;
  QString ListingOrderBy;
  QString ListingShownSource;
  // True while GridListing_RowColChange runs: the row changes its own moves of the list raise
  // are not handled again (each would load a prescription, or ask again).
  bool InListingRowChange = false;
  // True while LoadRxDetail puts the loaded prescription's design wavelength into its box: the
  // box's Click then leaves the list's Design nm as it is stored.
  bool LoadingDesignNm = false;
};

// Records whether the surface grid shows its rows and shows it on the expand button
// (catalogue/file_exit_expand.cpp).
void SetGridExpanded(MainForm& form, bool expanded);

// Makes `surf` the current surface and shows it in TextSurf (catalogue/current_surface.cpp).
void SetCurrentSurface(MainForm& form, std::optional<int> surf);
// The current surface as TextSurf shows it: its number, "" for none.
QString CurrentSurfaceText(const CatalogueState& c);
// The surface number a Surf field holds; none for an empty field or one without a whole number.
std::optional<int> SurfaceInField(const Value& surf);

// LoadingDesignNm while it lives.
struct LoadingRxDetailGuard : ScopedFlag {
  explicit LoadingRxDetailGuard(CatalogueState& c) : ScopedFlag(c.LoadingDesignNm) {}
};

// Keeps the list's row change from handling the moves of the list made while it lives (the row
// change's own moves, the main window's load positioning the list), whatever way it ends.
struct ListingRowChangeGuard : ScopedFlag {
  explicit ListingRowChangeGuard(CatalogueState& c) : ScopedFlag(c.InListingRowChange) {}
};

// Keeps the surface grid's row change from handling the grid's moves made while it lives (the
// row change's own moves; the main window's load reading the working copy before its indices
// exist, which would draw it too early).
struct DetailRowChangeGuard : ScopedFlag {
  explicit DetailRowChangeGuard(CatalogueState& c) : ScopedFlag(c.InDetailRowChange) {}
};

// Marks the surface grid's moves made while it lives as the program's (ProgramMovesCursor).
struct ProgramCursorMove : ScopedFlag {
  explicit ProgramCursorMove(CatalogueState& c) : ScopedFlag(c.ProgramMovesCursor) {}
};

}  // namespace vm::catalogue
