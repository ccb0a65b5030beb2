// SPDX-License-Identifier: GPL-3.0-or-later
// Faults from outside: a file-size limit hit while files are written, a
// working directory that cannot be written, files that cannot be read or are
// directories, and inputs far larger than any real one. In every case the
// program goes on, keeps each file whole (old or new, never half) and reads
// only a bounded amount.
#include "app/playercore.h"
#include "app/session.h"
#include "core/linefile.h"
#include "karaoke/lyricauthoring.h"
#include "playlist/playlistedit.h"
#include "playlist/playlistfile.h"
#include "support/fakeengine.h"
#include "support/headlessprogram.h"
#include "support/testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <linux/capability.h>
#include <map>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tunorama;
using namespace tunorama::test;

namespace {

// Runs body in a forked child and returns what it returned ("" for success),
// or how the child died. Limits set in the child stay there.
std::string inChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return "no fork";
  if (pid == 0) {
    ::close(fds[0]);
    const std::string r = body();
    for (size_t done = 0; done < r.size();) {
      const ssize_t n = ::write(fds[1], r.data() + done, r.size() - done);
      if (n <= 0) ::_exit(3);
      done += size_t(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return "child killed by signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
  return out;
}

// Root passes permission bits. While one of these lives, the calling thread
// runs without the capabilities that let it, so a chmod stops it as it stops
// any user; for other users it changes nothing.
class PermissionBitsApply {
 public:
  PermissionBitsApply() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &=
        ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~PermissionBitsApply() {
    if (dropped_) ::syscall(SYS_capset, &header_, saved_);
  }
  PermissionBitsApply(const PermissionBitsApply&) = delete;
  PermissionBitsApply& operator=(const PermissionBitsApply&) = delete;

  // Whether a directory made read-only really refuses a new file here.
  static bool holdIn(const QString& scratch) {
    const QString dir = scratch + QStringLiteral("/probe-ro");
    QDir().mkpath(dir);
    ::chmod(QFile::encodeName(dir).constData(), 0555);
    bool refused;
    {
      PermissionBitsApply apply;
      refused = !QFile(dir + QStringLiteral("/x")).open(QIODevice::WriteOnly);
    }
    ::chmod(QFile::encodeName(dir).constData(), 0755);
    QDir(dir).removeRecursively();
    return refused;
  }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
};

void setMode(const QString& path, mode_t mode) { ::chmod(QFile::encodeName(path).constData(), mode); }

using Program = test::HeadlessProgram;

QByteArray noise(qsizetype size, unsigned seed) {
  std::mt19937 gen(seed);
  QByteArray bytes(size, Qt::Uninitialized);
  for (char& c : bytes) c = char(gen() & 0xFF);
  return bytes;
}

// ---------------------------------------------------------------------------
// A file-size limit (as a full disk) while a playlist is saved and the close
// writes lastdir.ini, lastfile.ini and the cue files.

const QStringList kClosedFiles = {"list.ply", "lastdir.ini", "lastfile.ini", "track-001.mp3.krk1",
                                  "track-001.mp3.krk2"};

void writeEarlierRun(const TempDir& wd) {
  writeBytes(wd.file("list.ply"), "/old/x.mp3\r\n");
  writeBytes(wd.file("lastdir.ini"), "/old/lists/\r\n");
  writeBytes(wd.file("lastfile.ini"), "old.ply\r\n");
  writeBytes(wd.file("track-001.mp3.krk1"), "9\r\n");
  writeBytes(wd.file("track-001.mp3.krk2"), "old caption\r\n");
}

// Saves a 300-entry playlist and closes in karaoke mode with entry 1 selected
// and 200 cues; returns "" when the save reported what happened to its file
// and the close ran to its end.
std::string saveAndClose(const QString& wd, qint64 newPlaylistSize) {
  Program p;
  p.s().clickToPlay = false;
  for (int i = 0; i < 300; ++i) {
    p.s().trackNames.append(QStringLiteral("track-%1.mp3").arg(i, 3, 10, QLatin1Char('0')));
    p.s().trackDirs.append(QStringLiteral("/media/music/some album/"));
  }
  p.s().selectedTrack.set(1);
  p.s().karaokeMode = true;
  for (int i = 0; i < 200; ++i) {
    p.s().cueFrames.append(QString::number(i));
    p.s().cueCaptions.append(QStringLiteral("caption line number %1").arg(i));
  }
  p.s().lastPlaylistDir = QStringLiteral("/media/lists/");
  p.s().lastPlaylistFile = QStringLiteral("new-list.ply");

  rlimit lim{};
  ::getrlimit(RLIMIT_FSIZE, &lim);
  const PlaylistSaveResult saved = savePlaylist(p.s(), {wd, QStringLiteral("list.ply")});
  const bool fits = lim.rlim_cur == RLIM_INFINITY || rlim_t(newPlaylistSize) <= lim.rlim_cur;
  if (saved.status != (fits ? PlaylistSaveStatus::Saved : PlaylistSaveStatus::WriteFailed))
    return "savePlaylist reported " + std::to_string(int(saved.status));
  if (!p.closeCompletes()) return "the close did not complete";
  return {};
}

std::map<QString, QByteArray> contents(const TempDir& wd) {
  std::map<QString, QByteArray> out;
  for (const QString& name : kClosedFiles) out[name] = readBytes(wd.file(name)).value_or("missing");
  return out;
}

TEST(FileSizeLimit, EveryFileIsOldOrNewAndTheCloseCompletes) {
  // What an unlimited run writes.
  std::map<QString, QByteArray> fresh;
  {
    TempDir wd(true);
    writeEarlierRun(wd);
    ASSERT_EQ(saveAndClose(wd.path(), 0), "");
    fresh = contents(wd);
  }
  const qint64 playlistSize = fresh["list.ply"].size();
  ASSERT_GT(playlistSize, 10000);

  // Limits at 0, 1, around the smallest file (lastfile.ini: 14 bytes), around
  // the cue files and below the playlist.
  for (const rlim_t limit : {0, 1, 13, 14, 100, 2000, 5000, 10000}) {
    SCOPED_TRACE(limit);
    TempDir wd(true);
    writeEarlierRun(wd);
    const auto old = contents(wd);
    EXPECT_EQ(inChild([&] {
                ::signal(SIGXFSZ, SIG_IGN);
                rlimit lim{limit, limit};
                ::setrlimit(RLIMIT_FSIZE, &lim);
                return saveAndClose(wd.path(), playlistSize);
              }),
              "");
    const auto now = contents(wd);
    // The two cue files are one pair: both new or both old, never new frames
    // beside old captions.
    const bool cuesFit = fresh["track-001.mp3.krk1"].size() <= qsizetype(limit) &&
                         fresh["track-001.mp3.krk2"].size() <= qsizetype(limit);
    for (const QString& name : kClosedFiles) {
      const bool fits = name.contains(".krk") ? cuesFit : fresh[name].size() <= qsizetype(limit);
      EXPECT_EQ(now.at(name), fits ? fresh[name] : old.at(name)) << name.toStdString();
    }
    // No temporary file is left behind.
    QStringList names = kClosedFiles;
    names.sort();
    EXPECT_EQ(QDir(wd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
              names);
  }
}

// Stamped cues meet a full disk when the next entry's cues are to replace
// them: both old cue files stay, the lists keep the cues, and no later
// selection loads over them; the user hears of it each time.
TEST(FileSizeLimit, StampedCuesStayInTheListsWhenTheirSaveFails) {
  TempDir wd(true);
  const std::map<QString, QByteArray> files = {
      {"a.mp3.krk1", "1\r\n"}, {"a.mp3.krk2", "one\r\n"}, {"b.mp3.krk1", "2\r\n"},
      {"b.mp3.krk2", "two\r\n"}, {"c.mp3.krk1", "3\r\n"}, {"c.mp3.krk2", "three\r\n"}};
  for (const auto& [name, bytes] : files) writeBytes(wd.file(name), bytes);

  EXPECT_EQ(inChild([&] {
              std::string problems;
              auto check = [&](bool ok, const char* what) {
                if (!ok) problems += std::string(what) + "; ";
              };
              Program p;
              for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) addTrack(p.s(), name, wd.slashed());
              p.s().selectedTrack.set(0);
              p.s().karaokeMode = true;
              for (int i = 0; i < 40; ++i) {
                p.s().frameText = QString::number(10 + i);
                p.core.lyrics().addCue();
              }
              const QStringList frames = p.s().cueFrames.items();
              const QStringList captions = p.s().cueCaptions.items();

              ::signal(SIGXFSZ, SIG_IGN);
              rlimit lim{64, 64};  // the old files fit, the new ones do not
              ::setrlimit(RLIMIT_FSIZE, &lim);
              for (const int next : {1, 2}) {
                p.engine.calls.clear();
                p.s().selectedTrack.set(next);
                check(p.s().currentTrack == next, "the selection moved on");
                check(p.engine.count("play()") == 1, "the new entry plays");
                check(p.s().cueFrames.items() == frames && p.s().cueCaptions.items() == captions,
                      "the lists keep the stamped cues");
                check(p.s().cueBase == "a.mp3.krk", "the cues still belong to a.mp3");
                check(p.core.cues().hasUnsavedChanges(), "the cues are still unsaved");
                check(p.prompt.informed == 0, "no box stops the player");
                check(p.s().playerMessage.get().contains(wd.file("a.mp3.krk")),
                      "the player message line names the file");
              }
              check(p.closeCompletes(), "the close completes");
              return problems;
            }),
            "");
  for (const auto& [name, bytes] : files) EXPECT_EQ(readBytes(wd.file(name)), bytes) << name.toStdString();
  QStringList names = {"lastdir.ini", "lastfile.ini"};
  for (const auto& entry : files) names << entry.first;
  names.sort();
  EXPECT_EQ(QDir(wd.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), names) << "nothing left behind";
}

// ---------------------------------------------------------------------------
// A working directory that cannot be written.

TEST(ReadOnlyWorkingDirectory, StartsAndClosesWritingNothing) {
  for (const bool firstRun : {true, false}) {
    SCOPED_TRACE(firstRun ? "first run" : "later run");
    TempDir wd(true);
    if (!PermissionBitsApply::holdIn(wd.path())) GTEST_SKIP() << "permission bits do not stop writes here";
    if (!firstRun) {
      writeBytes(wd.file("used1ce"), "7C0FFEE\r\n");
      writeBytes(wd.file("lastdir.ini"), QFile::encodeName(wd.slashed()) + "\r\n");
      writeBytes(wd.file("lastfile.ini"), "list.ply\r\n");
      writeBytes(wd.file("list.ply"), "/m/a.mp3\r\n/m/b.mp3\r\n");
      writeBytes(wd.file("DEFAULT.KRK1"), "3\r\n");
      writeBytes(wd.file("DEFAULT.KRK2"), "three\r\n");
    }
    const QStringList before = snapshotDir(wd.path());
    setMode(wd.path(), 0555);
    {
      PermissionBitsApply apply;
      Program p;
      p.session.startUp();
      EXPECT_EQ(p.session.checkFirstRun(), firstRun);  // the Welcome dialog still shows once
      EXPECT_FALSE(p.session.checkFirstRun());
      EXPECT_EQ(p.s().trackNames.size(), firstRun ? 0 : 2);
      // Authored cues and a playlist save have nowhere to go either.
      p.s().karaokeMode = true;
      p.core.lyrics().addCue();
      p.s().trackNames.append("c.mp3");
      p.s().trackDirs.append("/m/");
      EXPECT_EQ(savePlaylist(p.s(), {wd.path(), "list.ply"}).status, PlaylistSaveStatus::CannotCreate);
      EXPECT_TRUE(p.closeCompletes());
    }
    setMode(wd.path(), 0755);
    EXPECT_EQ(snapshotDir(wd.path()), before);
  }
}

// A music folder that cannot be written (a read-only share): the cue files are
// saved, the LRC file beside the song is not, and the user is told once.
TEST(ReadOnlyMusicFolder, CueFilesAreSavedAndTheLyricsFileIsToldOnce) {
  TempDir wd(true);
  TempDir music;
  if (!PermissionBitsApply::holdIn(wd.path())) GTEST_SKIP() << "permission bits do not stop writes here";
  setMode(music.path(), 0555);
  {
    PermissionBitsApply apply;
    Program p;
    addTrack(p.s(), "a.mp3", music.slashed());
    addTrack(p.s(), "b.mp3", music.slashed());
    p.s().clickToPlay = false;
    p.s().karaokeMode = true;
    for (int entry : {0, 1}) {
      p.s().selectedTrack.set(entry);
      p.core.lyrics().addCue();
    }
    EXPECT_TRUE(p.closeCompletes());
    EXPECT_EQ(readBytes(wd.file("a.mp3.krk1")), "0\r\n");
    EXPECT_EQ(readBytes(wd.file("b.mp3.krk1")), "0\r\n");
    EXPECT_EQ(p.prompt.informed, 0);
    EXPECT_TRUE(p.s().playerMessage.get().contains(music.file("a.lrc"))) << p.s().playerMessage.get().toStdString();
  }
  setMode(music.path(), 0755);
  EXPECT_EQ(QDir(music.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// ---------------------------------------------------------------------------
// Files that cannot be read, and directories where files are expected.

enum class Obstacle { Directory, Unreadable };

void place(const QString& path, Obstacle kind) {
  if (kind == Obstacle::Directory) {
    QFile::remove(path);
    QDir().mkpath(path);
    writeBytes(path + QStringLiteral("/inside"), "kept\r\n");
  } else {
    setMode(path, 0);
  }
}

TEST(Obstacles, StartUpAndCloseGoOnAndLeaveEveryFileAsItWas) {
  struct Case {
    const char* name;  // relative to the working directory
    Obstacle kind;
    bool welcome;
    int tracks;
  };
  const Case cases[] = {
      {"used1ce", Obstacle::Directory, true, 0},       {"used1ce", Obstacle::Unreadable, true, 0},
      {"lastdir.ini", Obstacle::Directory, false, 0},  {"lastdir.ini", Obstacle::Unreadable, false, 0},
      {"lastfile.ini", Obstacle::Directory, false, 0}, {"lastfile.ini", Obstacle::Unreadable, false, 0},
      {"lists/list.ply", Obstacle::Directory, false, 0}, {"lists/list.ply", Obstacle::Unreadable, false, 0},
      {"lists", Obstacle::Unreadable, false, 0},       {"DEFAULT.KRK1", Obstacle::Directory, false, 2},
      {"DEFAULT.KRK2", Obstacle::Unreadable, false, 2},
  };
  bool bitsHold;
  {
    TempDir scratch;
    bitsHold = PermissionBitsApply::holdIn(scratch.path());
  }
  for (const Case& c : cases) {
    if (c.kind == Obstacle::Unreadable && !bitsHold) continue;
    SCOPED_TRACE(std::string(c.name) + (c.kind == Obstacle::Directory ? " is a directory" : " is unreadable"));
    TempDir wd(true);
    QDir(wd.path()).mkdir("lists");
    writeBytes(wd.file("used1ce"), "7C0FFEE\r\n");
    writeBytes(wd.file("lastdir.ini"), QFile::encodeName(wd.file("lists")) + "/\r\n");
    writeBytes(wd.file("lastfile.ini"), "list.ply\r\n");
    writeBytes(wd.file("lists/list.ply"), "/m/a.mp3\r\n/m/b.mp3\r\n");
    writeBytes(wd.file("DEFAULT.KRK1"), "3\r\n");
    writeBytes(wd.file("DEFAULT.KRK2"), "three\r\n");
    if (c.kind == Obstacle::Directory) place(wd.file(c.name), c.kind);
    const QStringList before = snapshotDir(wd.path());
    if (c.kind == Obstacle::Unreadable) place(wd.file(c.name), c.kind);
    {
      PermissionBitsApply apply;
      Program p;
      p.session.startUp();
      EXPECT_EQ(p.session.checkFirstRun(), c.welcome);
      EXPECT_EQ(p.s().trackNames.size(), c.tracks);
      EXPECT_TRUE(p.closeCompletes());
    }
    if (c.kind == Obstacle::Unreadable) setMode(wd.file(c.name), QFileInfo(wd.file(c.name)).isDir() ? 0755 : 0644);
    EXPECT_EQ(snapshotDir(wd.path()), before);
  }
}

TEST(Obstacles, LoadersFailCleanlyAndWritersLeaveTheObstacle) {
  struct Case {
    const char* what;
    Obstacle kind;
    bool inUnreadableDir;  // the file lies in a directory that cannot be read or written
  };
  const Case cases[] = {{"a directory", Obstacle::Directory, false},
                        {"an unreadable file", Obstacle::Unreadable, false},
                        {"a file in an unreadable directory", Obstacle::Unreadable, true}};
  TempDir scratch;
  const bool bitsHold = PermissionBitsApply::holdIn(scratch.path());
  for (const Case& c : cases) {
    if (c.kind == Obstacle::Unreadable && !bitsHold) continue;
    SCOPED_TRACE(c.what);
    TempDir wd(true);
    QDir(wd.path()).mkdir("d");
    const QString dir = wd.file("d");
    for (const char* name : {"list.ply", "song.txt", "x.krk1"}) writeBytes(dir + "/" + name, "/m/a.mp3\r\n");
    writeBytes(dir + "/x.krk2", "caption\r\n");
    for (const char* name : {"list.ply", "song.txt", "x.krk1"}) {
      if (c.kind == Obstacle::Directory) place(dir + "/" + name, c.kind);
    }
    const QStringList before = snapshotDir(wd.path());
    if (c.kind == Obstacle::Unreadable) {
      for (const char* name : {"list.ply", "song.txt", "x.krk1"}) place(dir + "/" + name, c.kind);
      if (c.inUnreadableDir) setMode(dir, 0);
    }
    {
      PermissionBitsApply apply;
      Program p;
      p.s().trackNames.append("kept.mp3");
      p.s().trackDirs.append("/m/");

      const PlaylistLoadResult loaded = loadPlaylist(p.s(), {dir, "list.ply"});
      EXPECT_EQ(loaded.status, PlaylistLoadStatus::Unreadable);
      EXPECT_FALSE(loaded.closeDialog());
      EXPECT_EQ(p.s().trackNames.items(), QStringList{"kept.mp3"});  // the file never opened

      p.s().trackNames.append("b.mp3");
      p.s().trackDirs.append("/m/");
      EXPECT_EQ(savePlaylist(p.s(), {dir, "list.ply"}).status, PlaylistSaveStatus::CannotCreate);

      const QString text = p.s().lyricText;
      EXPECT_FALSE(p.core.lyrics().loadLyricText(dir, "song.txt"));
      EXPECT_EQ(p.s().lyricText, text);
      EXPECT_FALSE(p.s().lyricLoaded.get());

      EXPECT_FALSE(p.core.cues().loadCues(dir + "/x.krk"));
      EXPECT_EQ(p.s().cueFrames.size(), 0);
      EXPECT_EQ(p.s().cueCaptions.size(), 0);
      // Lists of a load that failed on a file that is there are read-only:
      // Add changes nothing and says why.
      p.core.lyrics().addCue();
      EXPECT_FALSE(p.core.cues().hasUnsavedChanges());
      EXPECT_FALSE(p.s().playerMessage.get().isEmpty());
      // Saving: the frames file cannot be replaced, so neither file is.
      EXPECT_FALSE(p.core.cues().saveCues(dir + "/x.krk").ok);
      EXPECT_FALSE(FileChannel::busy());
    }
    setMode(dir, 0755);
    for (const char* name : {"list.ply", "song.txt", "x.krk1"}) {
      if (c.kind == Obstacle::Unreadable) setMode(dir + "/" + name, 0644);
    }
    EXPECT_EQ(snapshotDir(wd.path()), before);
  }
}

// ---------------------------------------------------------------------------
// Inputs far beyond any real file.

TEST(HugeInputs, PlaylistOf100000LinesLoadsTheFirst32767) {
  TempDir wd;
  QByteArray bytes;
  for (int i = 0; i < 100000; ++i) bytes += "/m/track-" + QByteArray::number(i) + ".mp3\r\n";
  ASSERT_TRUE(writeBytes(wd.file("big.ply"), bytes));
  MainWindowState s;
  const PlaylistLoadResult r = loadPlaylist(s, {wd.path(), "big.ply"});
  EXPECT_EQ(r.status, PlaylistLoadStatus::PlaylistFull);
  EXPECT_FALSE(r.closeDialog());
  EXPECT_EQ(r.entries, kMaxEntries);
  ASSERT_EQ(s.trackNames.size(), kMaxEntries);
  EXPECT_EQ(s.trackDirs.size(), kMaxEntries);
  EXPECT_EQ(s.trackNames.at(0), "track-0.mp3");
  EXPECT_EQ(s.trackNames.at(kMaxEntries - 1), "track-32766.mp3");
  EXPECT_EQ(s.windowTitle.get(), "Tunorama - big.ply");
}

TEST(HugeInputs, FiftyMegabytesOfRandomBytesAsPlaylistAndLyrics) {
  TempDir wd;
  ASSERT_TRUE(writeBytes(wd.file("noise"), noise(50 << 20, 8)));
  MainWindowState s;
  const PlaylistLoadResult r = loadPlaylist(s, {wd.path(), "noise"});
  // Random bytes hold an LF every 256 bytes or so: far more lines than fit.
  EXPECT_EQ(r.status, PlaylistLoadStatus::PlaylistFull);
  EXPECT_EQ(s.trackNames.size(), kMaxEntries);
  EXPECT_EQ(s.trackDirs.size(), kMaxEntries);

  Program p;
  ASSERT_TRUE(p.core.lyrics().loadLyricText(wd.path(), "noise"));
  // Only the first 16 MiB are read, and the player message line says so.
  EXPECT_GT(p.s().lyricText.size(), 15 << 20);
  EXPECT_LT(p.s().lyricText.size(), 17 << 20);
  EXPECT_EQ(p.s().playerMessage.get(), "noise is larger than 16 MiB: only its first 16 MiB were loaded");
  // The reads go through the text line by line; each one lets events run no
  // more often than a line is long.
  for (int i = 0; i < 2000; ++i) {
    const int pos = p.s().lyricPos, runs = p.pump.runs;
    p.core.lyrics().readLyricLine();
    ASSERT_GT(p.s().lyricPos, pos);
    EXPECT_EQ(p.pump.runs - runs, p.s().lyricPos - pos - 1);
    EXPECT_LE(p.s().pendingCaption.get().size(), kMaxLyricLine);
  }
}

TEST(HugeInputs, LyricLinesLongerThanALineEditAreReadInPieces) {
  TempDir wd;
  // A 100 000-character line with a surrogate pair across the first cut.
  QString line(kMaxLyricLine - 1, u'a');
  line += QChar(0xD83C);
  line += QChar(0xDFB5);  // U+1F3B5
  line += QString(100000 - line.size(), u'b');
  writeBytes(wd.file("long.txt"), line.toUtf8() + "\r\nshort\r\n");
  Program p;
  ASSERT_TRUE(p.core.lyrics().loadLyricText(wd.path(), "long.txt"));
  QStringList pieces;
  for (int i = 0; i < 6; ++i) {
    const int runs = p.pump.runs;
    p.core.lyrics().readLyricLine();
    EXPECT_LE(p.pump.runs - runs, kMaxLyricLine + 1);
    pieces << p.s().pendingCaption.get();
  }
  EXPECT_EQ(pieces[0], line.left(kMaxLyricLine - 1));  // the pair moves to the next piece
  EXPECT_EQ(pieces[1], line.mid(kMaxLyricLine - 1, kMaxLyricLine));
  EXPECT_EQ(pieces.mid(0, 4).join(QString()), line);  // every character is still there
  EXPECT_EQ(pieces[4], "short");
  EXPECT_EQ(pieces[5], "");

  // Fifty megabytes in one line: the first read is one piece long.
  writeBytes(wd.file("oneline.txt"), QByteArray(50 << 20, 'z') + "\n");
  ASSERT_TRUE(p.core.lyrics().loadLyricText(wd.path(), "oneline.txt"));
  p.s().lyricPos = 0;
  const int runs = p.pump.runs;
  p.core.lyrics().readLyricLine();
  EXPECT_EQ(p.s().pendingCaption.get(), QString(kMaxLyricLine, u'z'));
  EXPECT_EQ(p.pump.runs - runs, kMaxLyricLine + 1);
}

}  // namespace
