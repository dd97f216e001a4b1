// The help pages that come with the program: present in the built program folder, found by
// the names the program uses, and without dead links between them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <vector>

#include "app/app_state.h"
#include "app/shell_open.h"
#include "platform/scripted_dialogs.h"

namespace vm {
namespace {

// The help folder path is fixed at build time from VELMORA_PROGRAM_DIR, so the tests read the
// copied pages, not the source files.
const QString kHelp = QStringLiteral(VELMORA_PROGRAM_DIR "/Help");

// Returns an empty string when the file cannot be opened, so callers treat an empty result as a
// missing page.
QString readPage(const QString& name) {
  QFile f(kHelp + "/" + name);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// Captures each URL the shell would open and reports success, so the test can check where a
// request resolves.
class Recorder : public app::ShellOpener {
 public:
  bool open(const QUrl& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<QUrl> opened;
};

TEST(HelpPages, TheProgramFolderHoldsThePagesTheProgramOpens) {
  Recorder rec;
  ScriptedDialogs dialogs;
  AppState st{dialogs};
  st.shell.ProgramFolder = VELMORA_PROGRAM_DIR;
  st.shell.opener = &rec;
  struct Case { QString asked, file; } cases[] = {
      {"/Help/doc.htm", "doc.htm"}, {"/Help/pri.htm", "pri.htm"}, {"/Help/tut.htm", "tut.htm"},
      {"/Help/DOC.htm", "doc.htm"},  // the object-map window's spelling: one file serves both
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked.toStdString());
    rec.opened.clear();
    // Each request must lead to exactly one open; only the file name is compared, so
    // "/Help/DOC.htm" passes only when it resolves to doc.htm.
    ShellOpen(st, app::ProgramFolder(st) + c.asked);
    ASSERT_EQ(rec.opened.size(), 1u);
    EXPECT_EQ(QFileInfo(rec.opened[0].toLocalFile()).fileName(), c.file);
  }
  // Exactly three pages must exist, so an extra DOC.htm copy fails the test.
  EXPECT_EQ(QDir(kHelp).entryList({"*.htm"}, QDir::Files).size(), 3);  // no duplicate spelling
}

TEST(HelpPages, EachPageHasItsTitleAndTheTermsItExplains) {
  struct Case { QString page, title; QStringList terms; } cases[] = {
      {"doc.htm", "Velmora Documentation",
       {"Axial &amp; Oblique", "Spot Diagram", "XY Plot", ".lgf", ".lxf", ".txt", ".zmx", ".dat", "PCX",
        "Reset Program Defaults", "Image Plane", "Glass Catalog", "vlView"}},
      {"pri.htm", "Velmora Primer", {"prescription", "Paraxial", "Marginal", "Zonal", "OSC", "Airy disk"}},
      {"tut.htm", "Velmora Tutorial", {"File &gt; New Rx", "Trace &gt; Axial &amp; Oblique", "XY Plot &gt; Plot"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page.toStdString());
    const QString html = readPage(c.page);
    ASSERT_FALSE(html.isEmpty());
    EXPECT_TRUE(html.contains("<title>" + c.title + "</title>"));
    for (const auto& t : c.terms) EXPECT_TRUE(html.contains(t)) << t.toStdString();
  }
}

TEST(HelpPages, EveryLinkBetweenThePagesLeadsSomewhere) {
  // Group 1 is the target before any '#', group 2 the anchor after it: href="pri.htm#osc" gives
  // "pri.htm" and "osc", and href="#top" gives an empty target.
  static const QRegularExpression href(R"(href="([^"#]*)(?:#([^"]*))?")");
  for (const QString page : {"doc.htm", "pri.htm", "tut.htm"}) {
    const QString html = readPage(page);
    auto it = href.globalMatch(html);
    int links = 0;
    while (it.hasNext()) {
      const auto m = it.next();
      // An empty target is a link within the same page.
      const QString target = m.captured(1).isEmpty() ? page : m.captured(1);
      const QString anchor = m.captured(2);
      SCOPED_TRACE((page + " -> " + target + "#" + anchor).toStdString());
      // A colon marks a scheme such as http: or mailto:.
      ASSERT_FALSE(target.contains(':')) << "the pages link only to each other";
      const QString other = readPage(target);
      ASSERT_FALSE(other.isEmpty());
      if (!anchor.isEmpty()) {
        // The anchor must appear literally as id="name" in double quotes.
        EXPECT_TRUE(other.contains("id=\"" + anchor + "\""));
      }
      ++links;
    }
    // Each page needs at least four links.
    EXPECT_GT(links, 3) << page.toStdString();
  }
}

}  // namespace
}  // namespace vm
