// The object-map window's File menu: a new map, opening a map file or a PCX picture, saving.
//
// The user's map is never lost on the way: a file is read and checked whole before anything of
// the window changes, Save replaces its file in one step once every row is written, and a map the
// user chose to keep but that could not be saved stops the command that would drop it.
#include <QDir>
#include <QFile>

#include "app/app_state.h"
#include "app/program_control.h"
#include "app/program_db.h"
#include "imaging/frm_object_map.h"
#include "imaging/imaging_state.h"
#include "imaging/map_file.h"
#include "imaging/map_paths.h"
#include "imaging/object_map_grid.h"
#include "imaging/pcx_reader.h"

namespace vm::imaging {

namespace {
const QString kOpenTitle = QStringLiteral("Open");
const QString kSaveTitle = QStringLiteral("Save As");

QString imagesFolder(const AppState& st) { return st.app.DataPath + QStringLiteral("/Images"); }
}  // namespace

bool FrmObjectMap::isScratch(const QString& path) const {
  return !path.isEmpty() && app::SamePathNoCase(QDir::cleanPath(path), QDir::cleanPath(ScratchMapPath(st_)));
}

void FrmObjectMap::removeScratch() {
  const QString scratch = ScratchMapPath(st_);
  if (QFile::exists(scratch)) QFile::remove(scratch);
}

void FrmObjectMap::clearGrid() {
  FlexObjectMap.clear();
  st_.imaging.LastMapRow = -1;
}

void FrmObjectMap::setCaptionForFile(const QString& prefix) {
  setCaption(prefix + QLatin1Char(' ') + st_.imaging.ObjectFile);
}

FrmObjectMap::SaveOutcome FrmObjectMap::save() {
  auto& im = st_.imaging;
  Dialogs& dlg = *st_.dialogs;
  const bool changes = QFile::exists(ScratchMapPath(st_)) || im.ObjectDirty;
  if (changes) {
    const QString chosen = dlg.saveFile(kSaveTitle, kMapFileFilter, imagesFolder(st_));
    if (chosen.isEmpty()) {
      setFileAndViewMenus(true);
      return SaveOutcome::NotSaved;
    }
    const QString path = WithMapExtension(chosen);
    app::SetMousePointer(st_, app::vbHourglass);
    setFileAndViewMenus(false);
    im.LastMapKey = 0;
    // The grid goes straight to the chosen file, which is replaced only once every row is
    // written: Esc or a failed write leaves it as it was, and the map stays unsaved.
    const MapWrite write = SaveMapFile(path, GridMap(FlexObjectMap, im.LastMapRow), [&](int row) {
      StatusBar1.setSimpleText(SavingRowText(row));
      app::DoEvents(st_);
      return !escPressed();
    });
    if (!write.written()) {
      im.LastMapKey = 0;
      cancel_ = false;
      app::SetMousePointer(st_, app::vbArrow);
      setFileAndViewMenus(true);
      StatusBar1.setSimpleText(QString());
      if (write.status == MapWrite::Status::Failed) dlg.msgBox(write.message, vbOKOnly | vbExclamation);
      return SaveOutcome::NotSaved;
    }
    // The grid the scratch file held is saved now; saved under the scratch file's own name it
    // is that file, which stays.
    if (!isScratch(path)) removeScratch();
    im.ObjectFile = path;
    mFileSaveAs.setEnabled(true);  // there is a saved map now
  }
  im.ObjectDirty = false;
  app::SetMousePointer(st_, app::vbArrow);
  dlg.beep();
  setFileAndViewMenus(true);
  setCaptionForFile(kObjectMapCaption);
  StatusBar1.setSimpleText(QString());
  return changes ? SaveOutcome::Saved : SaveOutcome::Unchanged;
}

bool FrmObjectMap::offerToSave() {
  if (!QFile::exists(ScratchMapPath(st_)) && !st_.imaging.ObjectDirty) return true;
  if (st_.dialogs->msgBox(kSaveCurrentObject, vbYesNo) != vbYes) return true;
  return save() != SaveOutcome::NotSaved;
}

void FrmObjectMap::mFileSave_Click() { save(); }

void FrmObjectMap::mFileSaveAs_Click() {
  auto& im = st_.imaging;
  if (im.ObjectFile.isEmpty()) return;
  Dialogs& dlg = *st_.dialogs;
  const QString chosen = dlg.saveFile(kSaveTitle, kMapFileFilter, imagesFolder(st_));
  if (chosen.isEmpty()) return;
  const QString path = WithMapExtension(chosen);
  // What the window shows is written: the grid while it holds edits not yet saved, else the
  // map of ObjectFile (which may be larger than the grid).
  ObjectMap map;
  if (im.ObjectDirty) {
    map = GridMap(FlexObjectMap, im.LastMapRow);
  } else {
    MapRead read = LoadMapFile(MapFileOf(im.ObjectFile));
    if (!read) {
      dlg.msgBox(read.message, vbOKOnly | vbExclamation);
      return;
    }
    map = std::move(*read.map);
  }
  const MapWrite write = SaveMapFile(path, map);
  if (!write.written()) {
    dlg.msgBox(write.message, vbOKOnly | vbExclamation);
    return;
  }
  im.ObjectDirty = false;
  im.ObjectFile = path;
  setCaptionForFile(kObjectMapCaption);
  mFileSave.setEnabled(false);
  StatusBar1.setSimpleText(QString());
}

void FrmObjectMap::mFileNew_Click() {
  auto& im = st_.imaging;
  if (!offerToSave()) return;
  removeScratch();
  im.ObjectDirty = false;
  im.ObjectFile.clear();
  clearGrid();
  setCaption(kObjectMapCaption);
  StatusBar1.setSimpleText(QString());
  FlexObjectMap.setEnabled(true);
  mFileSave.setEnabled(false);
  mFileSaveAs.setEnabled(false);
}

void FrmObjectMap::mFileOpenShowObject_Click() { mFileOpenShowObject.setChecked(!mFileOpenShowObject.checked()); }

void FrmObjectMap::mFileExit_Click() { unload(); }

void FrmObjectMap::mFileOpenObjectDAT_Click() {
  const QString path = st_.dialogs->openFile(kOpenTitle, kMapFileFilter, imagesFolder(st_));
  if (path.isEmpty()) return;
  if (!offerToSave()) return;
  MapRead read = LoadMapFile(path);
  if (!read) {
    st_.dialogs->msgBox(read.message, vbOKOnly | vbExclamation);
    return;
  }
  removeScratch();
  st_.imaging.ObjectFile = path;
  openMap(*read.map);
}

void FrmObjectMap::mFileOpenObjectPCX_Click() {
  Dialogs& dlg = *st_.dialogs;
  const QString path = dlg.openFile(kOpenTitle, kPcxFileFilter, imagesFolder(st_));
  if (path.isEmpty()) return;
  if (!offerToSave()) return;
  // The picture's map is written beside it only when the whole picture could be read.
  MapRead read = ConvertPcxFile(path);
  if (!read) {
    // A picture of a kind, version or depth that is not read gets the format note alone.
    if (read.failure != MapFailure::Unsupported) dlg.msgBox(read.message, vbOKOnly | vbExclamation);
    if (read.failure != MapFailure::NotWritten) dlg.msgBox(kPcxNotSupportedMessage, vbOKOnly | vbExclamation);
    return;
  }
  removeScratch();
  st_.imaging.ObjectFile = path;
  st_.imaging.PCXLoaded = true;
  openMap(*read.map);
}

void FrmObjectMap::showMapInGrid(const ObjectMap& map) {
  auto& im = st_.imaging;
  for (int r = 0; r < std::min(map.rows, kEditorSide); ++r) {
    if (ShowMapRow(FlexObjectMap, map, r)) im.LastMapRow = static_cast<int16_t>(r);
    app::DoEvents(st_);
    if (escPressed()) return;
  }
}

// The map of ObjectFile, read and checked, goes into the window: into the grid when Show Object
// Map is ticked, then into the image view.
void FrmObjectMap::openMap(const ObjectMap& map) {
  auto& im = st_.imaging;
  im.PCXLoaded = false;
  im.ObjectDirty = false;
  clearGrid();
  setFileAndViewMenus(false);
  im.LastMapKey = 0;
  if (mFileOpenShowObject.checked()) {
    Toggle(QStringLiteral("Object"));
    FlexObjectMap.setEnabled(true);
    showMapInGrid(map);
    st_.dialogs->beep();
    if (escPressed()) {
      // Stopped by the user: the rows shown so far stay, and nothing is imaged.
      im.LastMapKey = 0;
      cancel_ = false;
      setFileAndViewMenus(true);
      return;
    }
  }
  Toggle(QStringLiteral("Image"));
  XSpot();
}

}  // namespace vm::imaging
