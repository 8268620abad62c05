#include "platform/system/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include <QCryptographicHash>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>
#include <QVariant>
#include <QtEndian>

#include "platform/system/Paths.h"

namespace {

constexpr int kHeaderSize = 8;
// A peer that connects and then stalls must not hold a connection open for ever.
constexpr int kConnectionTimeoutMs = 2000;
constexpr char kAnswer = 1;
constexpr char kBusy = 2;
// A hand-over takes one connection for a moment; more at once come from a crowd of starts,
// which is told to come back, or from a local process hoarding them, and each held one
// costs a file handle the player needs elsewhere.
constexpr int kMaxHeldConnections = 32;
// Connections waiting to be accepted: a crowd of starts waits here in line, rather than
// being refused while the player is between two steps (Qt's own is 50).
constexpr int kListenBacklog = 256;
// A socket that could not be made, or connections left waiting because file handles ran
// out, are looked at again this often.
constexpr int kListenCheckMs = 1000;
constexpr char kBufferProperty[] = "kalvorFrame";
constexpr size_t kMaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;
// Long enough that no two long folders of one user meet under the same short name.
constexpr int kShortNameLength = 24;
// Between two tries of a hand-over that nothing took yet; a busy holder is given longer,
// so that a crowd trying again does not keep it busy.
constexpr auto kRetryPause = std::chrono::milliseconds(20);
constexpr auto kBusyPause = std::chrono::milliseconds(100);

// With the descriptor table full, the undefined-behaviour sanitizer cannot open the pipe its
// dynamic-type check reads through, and fails the call on a sound object.
__attribute__((no_sanitize("vptr"))) void PauseNotifier(QSocketNotifier* notifier) {
    notifier->setEnabled(false);
}

int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<int64_t>(left.count(), 0));
}

}  // namespace

SingleInstance::SingleInstance(std::string folder, std::string name, uint32_t frameTag,
                               uint32_t frameSize, QObject* parent)
    : QObject(parent),
      folder_(std::move(folder)),
      name_(std::move(name)),
      frameTag_(frameTag),
      frameSize_(frameSize) {}

SingleInstance::~SingleInstance() {
    CloseListener();
    if (lockFd_ >= 0) ::close(lockFd_);  // releases the flock
}

std::string SingleInstance::SocketPathFor(const std::string& folder, const std::string& name) {
    const std::string path = paths::Join(folder, name);
    if (path.size() <= kMaxSocketPath) return path;
    const std::string shortName = QCryptographicHash::hash(QByteArray::fromStdString(path),
                                                           QCryptographicHash::Sha256)
                                      .toHex()
                                      .left(kShortNameLength)
                                      .toStdString();
    const std::string shortFolder = paths::ShortPrivateFolder(kMaxSocketPath - kShortNameLength - 1);
    return shortFolder.empty() ? path : paths::Join(shortFolder, shortName);
}

bool SingleInstance::Acquire() {
    if (lockFd_ >= 0) return true;
    refusal_.clear();
    const std::string lockPath = paths::Join(folder_, name_ + ".lock");
    // Whatever stands under the lock's name is never followed or waited on: a lock taken
    // through a symlink or on a FIFO would not be the lock every other instance takes.
    const int fd =
        ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        refusal_ = "the lock file " + lockPath + " is refused (" +
                   (errno == ELOOP ? std::string("a symlink") : std::strerror(errno)) + ")";
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        refusal_ = "the lock file " + lockPath + " is refused (" +
                   (S_ISREG(info.st_mode) ? "owned by another user" : "not a regular file") + ")";
        ::close(fd);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    return true;
}

bool SingleInstance::Listen() {
    if (lockFd_ < 0) return false;
    if (!listenCheck_) {
        listenCheck_ = new QTimer(this);
        connect(listenCheck_, &QTimer::timeout, this, &SingleInstance::ListenAgain);
        listenCheck_->start(kListenCheckMs);
    }
    return ListenAgain();
}

bool SingleInstance::ListenAgain() {
    if (stopped_) return false;
    if (listenFd_ >= 0) {
        acceptNotifier_->setEnabled(true);  // file handles may be back
        return true;
    }
    const std::string path = SocketPath();
    std::string why;
    if (path.size() > kMaxSocketPath) {
        why = "the path is longer than a socket's address allows";
    } else {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        // Holding the lock means a socket file left there belongs to an instance that died.
        ::unlink(path.c_str());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::chmod(path.c_str(), 0600) == 0 && ::listen(fd, kListenBacklog) == 0) {
            listenFd_ = fd;
            acceptNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
            connect(acceptNotifier_, &QSocketNotifier::activated, this, &SingleInstance::OnNewConnection);
            listenFailureSaid_ = false;
            return true;
        }
        why = std::strerror(errno);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(path.c_str());
        }
    }
    if (!listenFailureSaid_) {
        std::fprintf(stderr, "%s: the hand-over socket %s cannot be made (%s); later starts "
                     "cannot hand their files over\n",
                     program_invocation_short_name, path.c_str(), why.c_str());
        listenFailureSaid_ = true;
    }
    return false;
}

void SingleInstance::CloseListener() {
    if (listenFd_ < 0) return;
    // Its own signal may be what runs this.
    acceptNotifier_->setEnabled(false);
    acceptNotifier_->deleteLater();
    acceptNotifier_ = nullptr;
    ::close(listenFd_);
    listenFd_ = -1;
    ::unlink(SocketPath().c_str());
}

void SingleInstance::StopListening() {
    stopped_ = true;
    CloseListener();
    for (QLocalSocket* socket : findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly)) socket->abort();
}

void SingleInstance::Release() {
    StopListening();
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

// Qt's own server takes one connection per wake-up, and a wake-up may come only after the
// player's next slow step; and its accept() blocks when another turn of the loop took the
// connection first. Whatever waits in line is taken now, a bounded number at a time; the
// rest wakes the loop again. A frame's handler may run a loop of its own that comes here
// too: each accept stands alone, so that is harmless.
void SingleInstance::OnNewConnection() {
    for (int taken = 0; taken < kListenBacklog && listenFd_ >= 0; ++taken) {
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            // Out of file handles, the connection stays in line: it is taken again with the
            // next check rather than on every turn of the loop.
            if (errno != EAGAIN && errno != EWOULDBLOCK) PauseNotifier(acceptNotifier_);
            return;
        }
        auto* socket = new QLocalSocket(this);
        if (!socket->setSocketDescriptor(client)) {
            ::close(client);
            delete socket;
            continue;
        }
        if (heldConnections_ >= kMaxHeldConnections) {
            AnswerBusy(socket);
            continue;
        }
        // Held until answered or closed, whichever comes first.
        ++heldConnections_;
        const auto held = std::make_shared<bool>(true);
        const auto release = [this, held] {
            if (*held) --heldConnections_;
            *held = false;
        };
        connect(socket, &QObject::destroyed, this, release);
        connect(socket, &QLocalSocket::disconnected, this, release);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        QTimer::singleShot(kConnectionTimeoutMs, socket, [socket] { socket->abort(); });
        // A sender writes its frame as soon as it is connected: most are answered here.
        socket->waitForReadyRead(0);
    }
}

void SingleInstance::OnReadyRead(QLocalSocket* socket) {
    QByteArray frame = socket->property(kBufferProperty).toByteArray();
    const qint64 wanted = kHeaderSize + static_cast<qint64>(frameSize_) - frame.size();
    // Never read beyond one frame: anything more makes the frame malformed.
    frame += socket->read(wanted + 1);
    if (frame.size() >= kHeaderSize) {
        const uint32_t tag = qFromLittleEndian<quint32>(frame.constData());
        const uint32_t size = qFromLittleEndian<quint32>(frame.constData() + 4);
        if (tag != frameTag_ || size != frameSize_ || frame.size() > kHeaderSize + qint64(size)) {
            socket->abort();
            return;
        }
        if (frame.size() == kHeaderSize + qint64(size)) {
            // The answer goes first: a handler that runs a loop of its own must not keep the
            // sender waiting until it gives up. A sender that gave up already has said the
            // hand-over failed, so its frame is not taken.
            socket->setProperty(kBufferProperty, QByteArray());
            if (takes_ && !takes_()) {
                AnswerBusy(socket);
                return;
            }
            const bool answered = socket->write(&kAnswer, 1) == 1 && socket->flush();
            socket->disconnectFromServer();
            if (answered) emit FrameReceived(frame.mid(kHeaderSize));
            return;
        }
    }
    socket->setProperty(kBufferProperty, frame);
}

// The byte is in the sender's socket before the close, so it is read there whatever the
// sender had still written.
void SingleInstance::AnswerBusy(QLocalSocket* socket) {
    socket->write(&kBusy, 1);
    socket->flush();
    socket->abort();
    socket->deleteLater();
}

SingleInstance::Start SingleInstance::HandOver(const QByteArray& payload, int windowMs,
                                               int answerMs, std::string* why) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(windowMs);
    const std::string path = SocketPath();
    SendResult result = SendResult::Unreachable;
    for (;;) {
        if (Acquire()) return Start::First;
        if (!refusal_.empty()) {
            if (why) *why = refusal_;
            return Start::Failed;
        }
        // A holder whose line of connections is full is waited on for what is left of the
        // window; never less than a moment, so that the last try is a real one.
        result = SendTo(path, frameTag_, payload, std::max(MillisecondsLeft(deadline), 1), answerMs);
        if (result == SendResult::Answered) return Start::HandedOver;
        // A frame that was sent and not answered may still be taken: sending it again
        // could apply it twice.
        if (result == SendResult::Unanswered || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(result == SendResult::Busy ? kBusyPause : kRetryPause);
    }
    if (why) {
        switch (result) {
        case SendResult::Unanswered:
            *why = "it did not answer within " + std::to_string(answerMs / 1000) + " s";
            break;
        case SendResult::Busy: *why = "it is busy with other starts; try again later"; break;
        case SendResult::Dropped: *why = "it closed every connection unanswered"; break;
        case SendResult::Answered:
        case SendResult::Unreachable: *why = "nothing listens on " + path; break;
        }
    }
    return Start::Failed;
}

SingleInstance::SendResult SingleInstance::Send(const std::string& folder, const std::string& name,
                                                uint32_t tag, const QByteArray& payload,
                                                int timeoutMs) {
    return SendTo(SocketPathFor(folder, name), tag, payload, timeoutMs, timeoutMs);
}

// Plain socket calls: Qt's local socket spins on a full line of connections, and a crowd
// of starts spinning takes the processor from the player they wait for.
SingleInstance::SendResult SingleInstance::SendTo(const std::string& path, uint32_t tag,
                                                  const QByteArray& payload, int connectMs,
                                                  int answerMs) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() > kMaxSocketPath) return SendResult::Unreachable;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return SendResult::Unreachable;
    const auto result = [fd](SendResult r) {
        ::close(fd);
        return r;
    };
    // A blocking connect waits in line while the holder's is full, as long as the send
    // timeout lets it; that timeout also bounds the writing.
    const auto connectDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(connectMs);
    for (;;) {
        const int left = std::max(MillisecondsLeft(connectDeadline), 1);
        const timeval limit{left / 1000, (left % 1000) * 1000};
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) break;
        if (errno == EINTR && MillisecondsLeft(connectDeadline) > 0) continue;
        return result(errno == EAGAIN ? SendResult::Busy : SendResult::Unreachable);
    }
    QByteArray frame(kHeaderSize, '\0');
    qToLittleEndian<quint32>(tag, frame.data());
    qToLittleEndian<quint32>(static_cast<quint32>(payload.size()), frame.data() + 4);
    frame += payload;
    // A holder that refuses closes without reading all: its answer may already be there.
    for (qsizetype sent = 0; sent < frame.size();) {
        const ssize_t n = ::send(fd, frame.constData() + sent, size_t(frame.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += n;
    }
    pollfd readable{fd, POLLIN, 0};
    const auto answerDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(answerMs);
    int ready = 0;
    while ((ready = ::poll(&readable, 1, MillisecondsLeft(answerDeadline))) < 0 && errno == EINTR) {
    }
    if (ready == 0) return result(SendResult::Unanswered);
    char answer = 0;
    ssize_t got = 0;
    while ((got = ::recv(fd, &answer, 1, 0)) < 0 && errno == EINTR) {
    }
    if (got != 1) return result(SendResult::Dropped);
    return result(answer == kAnswer ? SendResult::Answered
                  : answer == kBusy ? SendResult::Busy
                                    : SendResult::Dropped);
}
