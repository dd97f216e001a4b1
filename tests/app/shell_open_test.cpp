/*
 * Checks how ShellOpen routes a request through the opener placed in st.shell.opener. Web links
 * reach the opener unchanged. Paths to pages inside the program's Help folder reach it as file
 * URLs of the canonical path, whatever their letter case, slash style or form. Anything else is
 * refused with one message and opens nothing. The second fixture runs DesktopShellOpener against
 * an xdg-open script put first on PATH, and collects through its callback the URLs it reports as
 * failed.
 */
#include "app/shell_open.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <vector>

#include "app/app_state.h"
#include "platform/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

// Records what would have been opened instead of starting a browser.
class RecordingOpener : public app::ShellOpener {
 public:
  // Every URL asked for is kept in order, and the same result is returned each time, so a test can
  // set result to false to act out a desktop with no browser.
  bool open(const QUrl& url) override {
    opened.push_back(url);
    return result;
  }
  std::vector<QUrl> opened;
  bool result = true;
};

// The parent folders are made first so nested pages such as Help/img/logo.png can be written; the
// ASSERT only leaves this helper, not the test.
void writeFile(const QString& path, const QByteArray& data = "<html></html>") {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

class ShellOpenTest : public ::testing::Test {
 protected:
  // Lays out what the cases aim at: two pages and an image below Help, a file at the program
  // folder's root, and a file in a folder apart from the program.
  void SetUp() override {
    st.shell.opener = &opener;
    st.shell.ProgramFolder = program.path();
    writeFile(program.file("Help/doc.htm"));
    writeFile(program.file("Help/pri.htm"));
    writeFile(program.file("Help/img/logo.png"), "png");
    writeFile(outside.file("secret.txt"), "not for the browser");
    writeFile(program.file("Velmora.ini"), "x");
  }
  // Builds the path as typed, not canonical; expected URLs use canonicalFilePath, so the temp
  // folder's own links do not decide a match.
  QString help(const QString& rel) const { return program.path() + "/Help/" + rel; }

  test::TempFolder program, outside;
  RecordingOpener opener;
  ScriptedDialogs dialogs;
  AppState st{dialogs};
};

TEST_F(ShellOpenTest, OpensWebLinksUnchanged) {
  // The last link has an upper-case scheme and host; it is compared with the QUrl of its own text,
  // so it must be passed on as given.
  const QString links[] = {"http://example.org/lens", "https://example.org/a?b=c#d", "HTTPS://Example.org/"};
  for (const auto& l : links) {
    SCOPED_TRACE(l.toStdString());
    opener.opened.clear();
    ShellOpen(st, l);
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], QUrl(l));
  }
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ShellOpenTest, OpensHelpPagesWhateverTheLetterCase) {
  // Each case pairs the text asked for with the name actually on disk, which is lower case; one
  // expected URL per page shows that backslashes, a lower-case folder, a relative path and a file
  // URL all end at the same file.
  struct Case { QString asked, opened; } cases[] = {
      {help("doc.htm"), "doc.htm"},
      {help("DOC.htm"), "doc.htm"},  // as the object-map window names it
      {help("Pri.HTM"), "pri.htm"},
      {program.path() + "\\Help\\DOC.htm", "doc.htm"},
      {program.path() + "/help/doc.htm", "doc.htm"},
      {"Help/doc.htm", "doc.htm"},  // relative to the program folder
      {QUrl::fromLocalFile(help("doc.htm")).toString(), "doc.htm"},
      {help("img/LOGO.png"), "img/logo.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked.toStdString());
    opener.opened.clear();
    ShellOpen(st, c.asked);
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0],
              QUrl::fromLocalFile(QFileInfo(program.path()).canonicalFilePath() + "/Help/" + c.opened));
  }
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ShellOpenTest, RefusesEverythingElseWithAMessage) {
  // The link's own path lies below Help, so refusing it shows the check looks at where the link
  // leads, not at the path text.
  ASSERT_TRUE(QFile::link(outside.file("secret.txt"), help("escape.htm")));
  const QString refused[] = {
      outside.file("secret.txt"),                 // a file outside the Help folder
      program.file("Velmora.ini"),                // the program folder itself is not enough
      help("../Velmora.ini"),                     // climbing out
      help("img"),                                // a folder
      help("escape.htm"),                         // a link that leads outside
      "file://" + outside.file("secret.txt"),
      "ftp://example.org/x",
      "javascript:alert(1)",
      "mailto:someone@example.org",
      "http:///nohost",
      "C:\\Windows\\notepad.exe",
      "www.example.org",
      "",
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.toStdString());
    dialogs.clear();
    ShellOpen(st, r);
    // opener.opened is never cleared in this loop, so this also proves that no earlier refused
    // input reached the opener.
    EXPECT_TRUE(opener.opened.empty());
    ASSERT_EQ(dialogs.messages(), QStringList{app::kShellOpenRefused});
    EXPECT_EQ(dialogs.lastTitle(), "Velmora");
    EXPECT_EQ(dialogs.lastFlags(), vbOKOnly | vbExclamation);
  }
}

// A well-formed Help path whose file is absent gets its own message naming only the page's file
// name, not the refusal message.
TEST_F(ShellOpenTest, AMissingHelpPageIsNamed) {
  ShellOpen(st, help("tut.htm"));
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_EQ(dialogs.messages(),
            QStringList{"The help page \"tut.htm\" could not be found in the program's Help folder."});
}

TEST_F(ShellOpenTest, NoBrowserToStartIsReported) {
  opener.result = false;
  ShellOpen(st, help("doc.htm"));
  ShellOpen(st, "https://example.org/");
  // Both requests still reach the opener; only its false result leads to the messages, which name
  // the canonical page path or the link text.
  EXPECT_EQ(opener.opened.size(), 2u);
  const QString page = QFileInfo(help("doc.htm")).canonicalFilePath();
  EXPECT_EQ(dialogs.messages(), QStringList({"No web browser could be started to open '" + page + "'.",
                                             "No web browser could be started to open 'https://example.org/'."}));
}

// The desktop's opener with a stand-in xdg-open on PATH that ends as the real one does: 0 when a
// browser showed the page, 3 when it found no browser; and no xdg-open at all.
class DesktopOpenerTest : public ::testing::Test {
 protected:
  // PATH is saved and put back because these tests replace it with the bin folder alone.
  void SetUp() override { oldPath = qgetenv("PATH"); }
  void TearDown() override { qputenv("PATH", oldPath); }
  void xdgOpenEnding(int code) {
    QFile script(bin.file("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes its first argument to the file "asked", then exits with the given code, so
    // a test sees the exact text the opener passed.
    script.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n").arg(bin.file("asked")).arg(code).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", bin.path().toUtf8());
  }
  // Runs the opener and waits (bounded) until its xdg-open has ended.
  QStringList open(const QUrl& url, bool* started = nullptr) {
    QStringList failures;
    // The callback gathers each URL the opener reports as failed; open() returns that list.
    app::DesktopShellOpener opener([&](const QUrl& u) { failures << u.toString(); });
    const bool ok = opener.open(url);
    if (started) *started = ok;
    QDeadlineTimer deadline(20000);
    // A failure is only known once xdg-open exits, so events are processed in 20 ms slices for up
    // to 20 s until no opener process is left.
    while (app::DesktopShellOpener::running() > 0 && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(app::DesktopShellOpener::running(), 0);
    return failures;
  }
  test::TempFolder bin;
  QByteArray oldPath;
};

TEST_F(DesktopOpenerTest, ABrowserThatShowsThePageIsNoFailure) {
  xdgOpenEnding(0);
  bool started = false;
  EXPECT_TRUE(open(QUrl("https://example.org/a b"), &started).isEmpty());
  EXPECT_TRUE(started);
  QFile asked(bin.file("asked"));
  ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
  // The space in the URL arrives as %20: the opener passes the encoded form.
  EXPECT_EQ(asked.readAll().trimmed(), "https://example.org/a%20b");
}

TEST_F(DesktopOpenerTest, NoBrowserFoundIsToldWhenXdgOpenEnds) {
  xdgOpenEnding(3);
  // Exit code 3 is reported through the callback as the file URL's text.
  EXPECT_EQ(open(QUrl::fromLocalFile("/help/doc.htm")), QStringList{"file:///help/doc.htm"});
}

TEST_F(DesktopOpenerTest, WithoutXdgOpenNothingStarts) {
  // With PATH naming only an empty folder, open returns false and the callback is never called.
  qputenv("PATH", bin.path().toUtf8());  // an empty folder
  bool started = true;
  EXPECT_TRUE(open(QUrl("https://example.org/"), &started).isEmpty());
  EXPECT_FALSE(started);
}

TEST_F(ShellOpenTest, NoHelpFolderMeansNothingOpens) {
  QDir(program.file("Help")).removeRecursively();
  ShellOpen(st, help("doc.htm"));
  EXPECT_TRUE(opener.opened.empty());
  // With the Help folder gone, a Help path opens nothing and exactly one message is shown.
  EXPECT_EQ(dialogs.messages().size(), 1);
}

}  // namespace
}  // namespace vm
