#include "app/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/RuntimeFolder.h"
#include "engine/EntryKind.h"
#include "engine/Core.h"
#include "settings/FileNames.h"

namespace orve {
namespace {

constexpr quint32 kMagic = 0x4F525645;  // "ORVE"
constexpr int kWaitMs = 10000;          // for a player that is starting or ending
constexpr int kRetryMs = 50;
constexpr qint64 kMostMessageBytes = 16 << 20;  // far above any command line
constexpr char kAck = '1';
constexpr int kAcceptPauseMs = 200;  // out of descriptors: listen again this much later

// Players of different folders never meet: the names carry the folder's hash.
QString BaseName(const QString& folder) {
  const QString runtime = RuntimeFolder();
  if (runtime.isEmpty()) return {};
  const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
  return runtime + QStringLiteral("/orve-") + QString::fromLatin1(hash);
}

// The names as bytes, so one that is not UTF-8 arrives whole; relative
// names are made absolute here, as the receiving player's working folder
// is another.
QByteArray Message(const QStringList& arguments) {
  QList<QByteArray> names;
  names.reserve(arguments.size());
  for (const QString& a : arguments) {
    names << EncodeFileName(EntryKindOf(a) == QLatin1String(kKindStream) ? a : AbsoluteFileName(a));
  }
  QByteArray message;
  QDataStream out(&message, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_0);
  out << kMagic << names;
  return message;
}

// The socket's address; false when the name is too long for one.
bool Address(const QString& name, sockaddr_un& address) {
  const QByteArray path = QFile::encodeName(name);
  address = {};
  address.sun_family = AF_UNIX;
  if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
  return true;
}

// Waits until `fd` is ready for `events` (or fails), at most until `deadline`.
bool Ready(int fd, short events, const QDeadlineTimer& deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int r = ::poll(&p, 1, static_cast<int>(std::max<qint64>(0, deadline.remainingTime())));
    if (r >= 0) return r > 0;
    if (errno != EINTR) return false;
  }
}

// Whether a failed call on a non-blocking socket only has to wait.
bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

}  // namespace

// A later start's connection, until its whole message has come.
struct SingleInstance::Connection {
  int fd = -1;
  QSocketNotifier* notifier = nullptr;
  QByteArray received;
};

SingleInstance::SingleInstance(const QString& folder, QObject* parent) : QObject(parent) {
  socketName_ = SocketName(folder);
  lockName_ = LockName(folder);
}

SingleInstance::~SingleInstance() {
  StopListening();
  if (lockFd_ >= 0) ::close(lockFd_);
}

QString SingleInstance::SocketName(const QString& folder) {
  const QString base = BaseName(folder);
  return base.isEmpty() ? base : base + QStringLiteral(".socket");
}

QString SingleInstance::LockName(const QString& folder) {
  const QString base = BaseName(folder);
  return base.isEmpty() ? base : base + QStringLiteral(".lock");
}

bool SingleInstance::TryLock() { return ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0; }

SingleInstance::Role SingleInstance::Claim(const QStringList& arguments) {
  if (!lockName_.isEmpty()) {
    lockFd_ = ::open(QFile::encodeName(lockName_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  }
  if (lockFd_ < 0) {
    qWarning("orve: no runtime folder for the lock of the program folder; another start will run a second player");
    return Role::First;
  }
  const QByteArray message = Message(arguments);
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    if (TryLock()) {
      Listen();
      return Role::First;
    }
    // The player of this folder runs; it may not listen yet (starting) or
    // any more (ending), and then the lock is tried again.
    const int left = kWaitMs - static_cast<int>(waited.elapsed());
    if (left <= 0) return Role::NoAnswer;
    if (HandOver(message, left)) return Role::HandedOver;
    QThread::msleep(kRetryMs);
  }
}

bool SingleInstance::HandOver(const QByteArray& message, int timeoutMs) {
  sockaddr_un address;
  if (!Address(socketName_, address)) return false;
  const QDeadlineTimer deadline(timeoutMs);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  const auto closeSocket = qScopeGuard([fd] { ::close(fd); });
  // Refused, or no socket, or a full queue: the caller tries again.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
  qsizetype sent = 0;
  while (sent < message.size()) {
    const ssize_t n = ::send(fd, message.constData() + sent, static_cast<size_t>(message.size() - sent), MSG_NOSIGNAL);
    if (n > 0) {
      sent += n;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && WouldBlock() && Ready(fd, POLLOUT, deadline)) {
      continue;
    } else {
      return false;
    }
  }
  // The answer comes once the player holds the names; it may be building its windows.
  for (;;) {
    char ack = 0;
    const ssize_t n = ::recv(fd, &ack, 1, 0);
    if (n == 1) return ack == kAck;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && WouldBlock() && Ready(fd, POLLIN, deadline)) continue;
    return false;
  }
}

void SingleInstance::Listen() {
  sockaddr_un address;
  const QByteArray path = QFile::encodeName(socketName_);
  const auto fail = [&](const char* why) {
    qWarning("orve: cannot listen on %s (%s); another start will not reach this player", path.constData(), why);
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
  };
  if (!Address(socketName_, address)) return fail("the name is too long for a socket");
  // Whatever socket is there was left by a player that was killed: the lock
  // is ours, so no player listens on it.
  ::unlink(path.constData());
  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listenFd_ < 0) return fail(std::strerror(errno));
  if (::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return fail(std::strerror(errno));
  // Only this user's starts may hand names over.
  if (::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(listenFd_, SOMAXCONN) != 0) {
    const int error = errno;
    ::unlink(path.constData());
    return fail(std::strerror(error));
  }
  listener_ = new QSocketNotifier(listenFd_, QSocketNotifier::Read, this);
  connect(listener_, &QSocketNotifier::activated, this, &SingleInstance::Accept);
}

void SingleInstance::StopListening() {
  while (!connections_.empty()) Drop(connections_.back().get());
  if (listenFd_ < 0) return;
  delete listener_;
  listener_ = nullptr;
  ::close(listenFd_);
  listenFd_ = -1;
  ::unlink(QFile::encodeName(socketName_).constData());
}

void SingleInstance::Accept() {
  for (;;) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;  // none left
      // None can be taken now (out of descriptors or memory): the start
      // stays queued and the socket keeps saying so, which would wake the
      // player again at once, for as long as it lasts. It is asked again
      // a moment later instead.
      listener_->setEnabled(false);
      QTimer::singleShot(kAcceptPauseMs, listener_, [listener = listener_] { listener->setEnabled(true); });
      return;
    }
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    connection->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    Connection* c = connection.get();
    connect(c->notifier, &QSocketNotifier::activated, this, [this, c] { Read(c); });
    connections_.push_back(std::move(connection));
  }
}

void SingleInstance::Read(Connection* c) {
  bool ended = false;  // the other side closed, or the socket failed
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::recv(c->fd, chunk, sizeof chunk, 0);
    if (n > 0) {
      c->received.append(chunk, n);
      if (c->received.size() > kMostMessageBytes) return Drop(c);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    ended = !(n < 0 && WouldBlock());
    break;
  }
  QDataStream in(c->received);
  in.setVersion(QDataStream::Qt_6_0);
  quint32 magic = 0;
  quint32 count = 0;
  in >> magic;
  if (in.status() == QDataStream::Ok && magic != kMagic) return Drop(c);
  // The names one by one: reading them as a list would first make room
  // for as many as the count claims. Each takes at least its 4-byte
  // length, so a count no message can hold is a stranger's.
  in >> count;
  if (in.status() == QDataStream::Ok && count > kMostMessageBytes / 4) return Drop(c);
  QList<QByteArray> names;
  for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
    QByteArray name;
    in >> name;
    names << name;
  }
  if (in.status() != QDataStream::Ok) {
    // The rest is still on its way, unless nothing more can come.
    if (ended || in.status() != QDataStream::ReadPastEnd) Drop(c);
    return;
  }
  ::send(c->fd, &kAck, 1, MSG_NOSIGNAL);  // a start that is gone loses nothing by it
  Drop(c);
  QStringList arguments;
  arguments.reserve(names.size());
  for (const QByteArray& name : names) arguments << DecodeFileName(name);
  pending_ << arguments;
  Deliver();
}

void SingleInstance::Drop(Connection* c) {
  // Called from the notifier's own signal: it goes once that is over.
  c->notifier->setEnabled(false);
  c->notifier->deleteLater();
  ::close(c->fd);
  std::erase_if(connections_, [c](const std::unique_ptr<Connection>& kept) { return kept.get() == c; });
}

void SingleInstance::SetReceiver(std::function<void(const QStringList&)> receiver) {
  receiver_ = std::move(receiver);
  Deliver();
}

void SingleInstance::Deliver() {
  // Taken off the queue first: a receiver that opens a box runs the event
  // loop, and what arrives meanwhile comes after it, in order.
  while (receiver_ && !pending_.isEmpty()) receiver_(pending_.takeFirst());
}

}  // namespace orve
