// One player per program folder, with the real program: a second start
// hands its names to the running player and ends; a killed player's socket
// does not stand in the way of the next; folders of their own never meet.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "PlaylistFixture.h"
#include "app/SingleInstance.h"

namespace orve::test {
namespace {

const QString kTone = QStringLiteral(ORVE_FIXTURES_DIR "/audio/sine_s16.wav");
const QString kOgg = QStringLiteral(ORVE_FIXTURES_DIR "/audio/vorbis.ogg");
// "Песня.wav" in Windows-1251, as an old disk keeps it.
const QByteArray kCp1251Name = "\xCF\xE5\xF1\xED\xFF.wav";

std::unique_ptr<QProcess> StartPlayer(const TempDir& home, const QStringList& args, const QString& trace = {},
                              const QString& workDir = {}) {
  auto process = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ORVE_HOME", home.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ORVE_AUDIO_OUTPUT", "null");
  if (!trace.isEmpty()) env.insert("ORVE_TRACE", trace);
  process->setProcessEnvironment(env);
  if (!workDir.isEmpty()) process->setWorkingDirectory(workDir);
  process->start(ORVE_BINARY, args);
  EXPECT_TRUE(process->waitForStarted(30000));
  return process;
}

bool TraceHas(const QString& trace, const QByteArray& event, int timeoutMs = 60000) {
  return WaitUntil([&] { return ReadAll(trace).contains(" " + event + "\n"); }, timeoutMs);
}

// Ends a player the orderly way, so it writes Default.pld.
void Terminate(QProcess& player) {
  ::kill(static_cast<pid_t>(player.processId()), SIGTERM);
  ASSERT_TRUE(player.waitForFinished(30000));
  EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(player.exitCode(), 0);
}

// A second start ends at once (with 0) when it has handed its names over.
void ExpectHandedOver(QProcess& second) {
  ASSERT_TRUE(second.state() == QProcess::NotRunning || second.waitForFinished(20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
}

TEST(SingleInstance, ASecondStartHandsItsNamesToTheRunningPlayer) {
  TempDir home;
  const QString trace = home.file("trace.log");
  ASSERT_TRUE(QFile::copy(kTone, home.file("tone.wav")));
  ASSERT_TRUE(QFile::copy(kTone, home.file("cp1251.wav")));
  const QByteArray cp1251 = QFile::encodeName(home.path()) + "/" + kCp1251Name;
  ASSERT_EQ(::rename(QFile::encodeName(home.file("cp1251.wav")).constData(), cp1251.constData()), 0);
  const auto first = StartPlayer(home, {}, trace);
  ASSERT_TRUE(TraceHas(trace, "ready"));
  // Relative names, from a working folder the player does not share; the
  // second is not UTF-8, so only its bytes name it.
  QProcess second;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ORVE_HOME", home.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ORVE_AUDIO_OUTPUT", "null");
  second.setProcessEnvironment(env);
  second.setWorkingDirectory(home.path());
  second.start("/bin/sh", {"-c", "exec \"$0\" tone.wav \"$(printf '\\317\\345\\361\\355\\377.wav')\"", ORVE_BINARY});
  ASSERT_TRUE(second.waitForStarted(30000));
  ExpectHandedOver(second);
  EXPECT_TRUE(TraceHas(trace, "list-complete 2"));
  EXPECT_TRUE(TraceHas(trace, "playing"));
  Terminate(*first);
  EXPECT_EQ(ReadAll(home.file("Default.pld")), QFile::encodeName(home.file("tone.wav")) + "\r\n" + cp1251 + "\r\n");
  ::unlink(cp1251.constData());  // Qt's removal of the folder cannot name it
}

TEST(SingleInstance, AStartWithoutNamesLeavesThePlaylistAlone) {
  TempDir home;
  const QString trace = home.file("trace.log");
  const auto first = StartPlayer(home, {kTone}, trace);
  ASSERT_TRUE(TraceHas(trace, "playing"));
  const auto second = StartPlayer(home, {});
  ExpectHandedOver(*second);
  EXPECT_EQ(first->state(), QProcess::Running);
  Terminate(*first);
  EXPECT_EQ(ReadAll(home.file("Default.pld")), QFile::encodeName(kTone) + "\r\n");
  EXPECT_EQ(ReadAll(trace).count(" playing\n"), 1);
}

TEST(SingleInstance, AKilledPlayersSocketDoesNotStopTheNextStart) {
  TempDir home;
  const QString socket = SingleInstance::SocketName(QDir(home.path()).absolutePath());
  ASSERT_FALSE(socket.isEmpty());
  const auto killed = StartPlayer(home, {}, home.file("killed.log"));
  ASSERT_TRUE(TraceHas(home.file("killed.log"), "ready"));
  ::kill(static_cast<pid_t>(killed->processId()), SIGKILL);
  ASSERT_TRUE(killed->waitForFinished(30000));
  ASSERT_TRUE(QFile::exists(socket));  // left behind
  const QString trace = home.file("trace.log");
  const auto next = StartPlayer(home, {kTone}, trace);
  ASSERT_TRUE(TraceHas(trace, "playing"));
  // It listens where the killed one did.
  const auto third = StartPlayer(home, {kOgg});
  ExpectHandedOver(*third);
  EXPECT_TRUE(TraceHas(trace, "list-complete 2"));
  Terminate(*next);
  EXPECT_EQ(ReadAll(home.file("Default.pld")), QFile::encodeName(kTone) + "\r\n" + QFile::encodeName(kOgg) + "\r\n");
  EXPECT_FALSE(QFile::exists(socket));  // an orderly end takes it away
}

TEST(SingleInstance, TwoStartsAtOnceMakeOnePlayerWithBothFiles) {
  TempDir home;
  const QString trace = home.file("trace.log");
  const auto a = StartPlayer(home, {kTone}, trace);
  const auto b = StartPlayer(home, {kOgg}, trace);
  ASSERT_TRUE(WaitUntil([&] { return a->state() == QProcess::NotRunning || b->state() == QProcess::NotRunning; }, 30000));
  QProcess& handed = a->state() == QProcess::NotRunning ? *a : *b;
  QProcess& player = &handed == a.get() ? *b : *a;
  ExpectHandedOver(handed);
  ASSERT_EQ(player.state(), QProcess::Running);
  EXPECT_TRUE(TraceHas(trace, "list-complete 2"));
  Terminate(player);
  QList<QByteArray> lines = ReadAll(home.file("Default.pld")).split('\n');
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, QList<QByteArray>({"", QFile::encodeName(kTone) + "\r", QFile::encodeName(kOgg) + "\r"}));
}

TEST(SingleInstance, PlayersOfTheirOwnFoldersRunSideBySide) {
  TempDir homeA, homeB;
  const auto a = StartPlayer(homeA, {}, homeA.file("trace.log"));
  const auto b = StartPlayer(homeB, {}, homeB.file("trace.log"));
  EXPECT_TRUE(TraceHas(homeA.file("trace.log"), "ready"));
  EXPECT_TRUE(TraceHas(homeB.file("trace.log"), "ready"));
  EXPECT_NE(SingleInstance::SocketName(homeA.path()), SingleInstance::SocketName(homeB.path()));
  Terminate(*a);
  Terminate(*b);
}

// A connection to the player's socket, as anything on the machine could make.
int ConnectTo(const QString& socket) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(socket);
  std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
  EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
  return fd;
}

// The player's end of the socket was closed: the next read ends.
bool ClosedByThePlayer(int fd) {
  timeval wait{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  char byte = 0;
  return ::recv(fd, &byte, 1, 0) == 0;
}

// The player's side in this process, listening and served by the event
// loop; `received` collects what later starts hand over.
class PlayerSideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(player.Claim({}), SingleInstance::Role::First);
    player.SetReceiver([this](const QStringList& arguments) { received << arguments; });
  }

  TempDir home;
  const QString folder = QDir(home.path()).absolutePath();
  SingleInstance player{folder};
  QList<QStringList> received;
};

// A later start on a thread of its own: what comes to the socket and is not
// a start's message is dropped, and holds up neither the player nor the
// start that follows; a count that lies makes no room for what never comes.
TEST_F(PlayerSideTest, WhatIsNotAStartsMessageIsDroppedAndTheNextStartGetsThrough) {
  const QString socket = SingleInstance::SocketName(folder);
  struct stat status {};
  ASSERT_EQ(::stat(QFile::encodeName(socket).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u) << "only its user may hand names over";

  const int silent = ConnectTo(socket);  // connects and says nothing
  const int stranger = ConnectTo(socket);
  const char request[] = "GET / HTTP/1.0\r\n\r\n";
  ASSERT_EQ(::send(stranger, request, sizeof request - 1, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof request - 1));
  const int cutShort = ConnectTo(socket);  // a start that dies inside its message
  ASSERT_EQ(::send(cutShort, "ORVE\0\0", 6, MSG_NOSIGNAL), 6);
  ::close(cutShort);
  const int liar = ConnectTo(socket);  // claims two billion names and sends none
  ASSERT_EQ(::send(liar, "ORVE\x7f\xff\xff\xff", 8, MSG_NOSIGNAL), 8);
  ::close(liar);

  std::atomic<int> role{-1};
  std::thread later([&] {
    SingleInstance start(folder);
    role = static_cast<int>(start.Claim({kTone}));
  });
  const bool answered = WaitUntil([&] { return role != -1; }, 20000);
  later.join();
  ASSERT_TRUE(answered);
  EXPECT_EQ(role, static_cast<int>(SingleInstance::Role::HandedOver));
  EXPECT_EQ(received, QList<QStringList>{{kTone}});
  EXPECT_TRUE(ClosedByThePlayer(stranger));

  player.StopListening();
  EXPECT_TRUE(ClosedByThePlayer(silent));
  EXPECT_FALSE(QFile::exists(socket));
  ::close(silent);
  ::close(stranger);
}

// A start that comes while the player has no descriptor left waits until
// one is free; meanwhile the socket, which keeps saying a start is there,
// does not wake the player over and over.
TEST_F(PlayerSideTest, AStartWaitsOutAPlayerWithoutDescriptorsWithoutSpinningIt) {
#if defined(__SANITIZE_ADDRESS__)
  // Its checks open a pipe to look at memory; with no descriptor left they
  // take every object for a broken one.
  GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own";
#endif
  const QList<QSocketNotifier*> listeners = player.findChildren<QSocketNotifier*>();
  ASSERT_EQ(listeners.size(), 1);
  int wakes = 0;
  QObject::connect(listeners[0], &QSocketNotifier::activated, [&] { ++wakes; });

  // A start's message, queued at the socket before the player takes it.
  QByteArray message;
  QDataStream out(&message, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_0);
  out << quint32(0x4F525645) << QList<QByteArray>{QFile::encodeName(kTone)};
  const int start = ConnectTo(SingleInstance::SocketName(folder));
  ASSERT_GE(start, 0);
  ASSERT_EQ(::send(start, message.constData(), size_t(message.size()), MSG_NOSIGNAL), message.size());

  // No descriptor left: a low limit, filled up.
  rlimit limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  const rlimit saved = limit;
  const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(probe, 0);
  ::close(probe);
  limit.rlim_cur = rlim_t(probe) + 4;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
  std::vector<int> held;
  for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held.push_back(fd);
  for (int turn = 0; turn < 50; ++turn) QCoreApplication::processEvents();
  for (const int fd : held) ::close(fd);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_LE(wakes, 3) << "fifty turns of the event loop";
  EXPECT_TRUE(received.isEmpty());

  EXPECT_TRUE(WaitUntil([&] { return !received.isEmpty(); }, 20000));
  EXPECT_EQ(received, QList<QStringList>{{kTone}});
  char ack = 0;
  EXPECT_EQ(::recv(start, &ack, 1, 0), 1);
  ::close(start);
}

// Another start without names brings the window up, from the tray too.
class RaiseTest : public PlaylistFixture {};

TEST_F(RaiseTest, TheMainWindowComesUpFromMinimisedAndFromTheTray) {
  Start();
  main->showMinimized();
  ASSERT_TRUE(WaitUntil([&] { return main->isMinimized(); }));
  app.RaiseMainWindow();
  EXPECT_TRUE(WaitUntil([&] { return main->isVisible() && !main->isMinimized(); }));
  EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == main; }));
  main->hide();
  app.State().TrayMinimised = true;
  app.RaiseMainWindow();
  EXPECT_TRUE(main->isVisible());
  EXPECT_FALSE(app.State().TrayMinimised);
}

}  // namespace
}  // namespace orve::test
