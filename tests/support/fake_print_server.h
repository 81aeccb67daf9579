// A print server that offers one printer, for tests of Qt's print dialog: it answers the printing
// system's client library (libcups, which Qt's print support uses) over a local socket, as the
// system's print server does over its own. The library is pointed at it by CUPS_SERVER set to the
// socket's path before the first printer is looked up in the process. The printer's location and
// make and model are the test's: a print dialog shows them in its labels, text from outside the
// program.
// Requests are answered on a thread of the server's own, so that the main thread may wait in the
// library's calls; a request for anything else (the default printer, a PPD file, a job) is
// answered "not found".
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace kv::test {

struct FakePrinter {
    QByteArray name;
    QByteArray location;
    QByteArray makeAndModel;
};

class FakePrintServer {
  public:
    FakePrintServer(const QString& socketPath, FakePrinter printer)
        : path_(QFile::encodeName(socketPath)), printer_(std::move(printer)) {
        ::unlink(path_.constData());
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (listener_ < 0 || size_t(path_.size()) >= sizeof(address.sun_path))
            return;
        std::memcpy(address.sun_path, path_.constData(), size_t(path_.size()));
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(listener_, 8) != 0 || ::pipe2(stop_, O_CLOEXEC) != 0)
            return;
        listening_ = true;
        thread_ = std::thread([this] { serve(); });
    }
    ~FakePrintServer() {
        if (thread_.joinable()) {
            const char byte = 0;
            (void)!::write(stop_[1], &byte, 1);
            thread_.join();
        }
        for (int fd : {listener_, stop_[0], stop_[1]})
            if (fd >= 0)
                ::close(fd);
        ::unlink(path_.constData());
    }
    FakePrintServer(const FakePrintServer&) = delete;
    FakePrintServer& operator=(const FakePrintServer&) = delete;

    bool listening() const { return listening_; }
    // How many requests for the printer were answered with it.
    int printerRequests() const { return printerRequests_; }

  private:
    // The IPP operations that ask for printers. The one for the default printer is answered "not
    // found": no printer is the default, so the user picks it.
    enum : std::uint16_t { GetPrinterAttributes = 0x000B, GetPrinters = 0x4002 };

    struct Client {
        QByteArray pending;      // what it sent that is not answered yet
        bool continued = false;  // the request under way was told to go on
    };

    void serve() {
        std::map<int, Client> clients;
        for (;;) {
            std::vector<pollfd> fds{{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            for (const auto& [fd, client] : clients)
                fds.push_back({fd, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), -1) < 0 || fds[0].revents != 0)
                break;
            if (fds[1].revents & POLLIN) {
                const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0)
                    clients[fd];
            }
            for (std::size_t i = 2; i < fds.size(); ++i) {
                if (fds[i].revents == 0)
                    continue;
                char chunk[4096];
                const ssize_t got = ::read(fds[i].fd, chunk, sizeof(chunk));
                if (got <= 0) {
                    ::close(fds[i].fd);
                    clients.erase(fds[i].fd);
                    continue;
                }
                Client& client = clients[fds[i].fd];
                client.pending.append(chunk, got);
                while (answer(fds[i].fd, client)) {
                }
            }
        }
        for (const auto& [fd, client] : clients)
            ::close(fd);
    }

    // Answers the first whole request the client sent and takes it off; false while there is
    // none yet.
    bool answer(int fd, Client& client) {
        QByteArray& pending = client.pending;
        const qsizetype headEnd = pending.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        // The library gives the length of every request it sends here.
        const QList<QByteArray> head = pending.left(headEnd).split('\n');
        qsizetype length = 0;
        bool goAheadAsked = false;
        for (const QByteArray& line : head.mid(1)) {
            const QByteArray field = line.trimmed().toLower();
            if (field.startsWith("content-length:"))
                length = field.mid(15).trimmed().toLongLong();
            goAheadAsked = goAheadAsked || field == "expect: 100-continue";
        }
        // It sends the request's body at once, and then waits a while for the go-ahead it asked
        // for before it reads the answer.
        if (goAheadAsked && !client.continued) {
            send(fd, "HTTP/1.1 100 Continue\r\n\r\n");
            client.continued = true;
        }
        const qsizetype bodyStart = headEnd + 4;
        if (pending.size() < bodyStart + length)
            return false;
        const QByteArray body = pending.mid(bodyStart, length);
        pending.remove(0, bodyStart + length);
        client.continued = false;
        if (!head.first().startsWith("POST ") || body.size() < 8) {
            send(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
            return true;
        }
        const auto operation = std::uint16_t((std::uint8_t(body[2]) << 8) | std::uint8_t(body[3]));
        const QByteArray requestId = body.mid(4, 4);
        const bool forPrinter = operation == GetPrinters || operation == GetPrinterAttributes;
        if (forPrinter)
            ++printerRequests_;
        const QByteArray ipp = response(requestId, forPrinter);
        send(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
                     QByteArray::number(ipp.size()) + "\r\n\r\n" + ipp);
        return true;
    }

    QByteArray response(const QByteArray& requestId, bool withPrinter) const {
        QByteArray out;
        out += QByteArray("\x02\x00", 2);                                            // version 2.0
        out += withPrinter ? QByteArray("\x00\x00", 2) : QByteArray("\x04\x06", 2);  // not found
        out += requestId;
        out += '\x01';  // operation attributes
        attribute(out, 0x47, "attributes-charset", "utf-8");
        attribute(out, 0x48, "attributes-natural-language", "en");
        if (withPrinter) {
            out += '\x04';  // printer attributes
            attribute(out, 0x42, "printer-name", printer_.name);
            attribute(out, 0x45, "printer-uri-supported",
                      "ipp://localhost/printers/" + printer_.name);
            attribute(out, 0x41, "printer-info", printer_.name);
            attribute(out, 0x41, "printer-location", printer_.location);
            attribute(out, 0x41, "printer-make-and-model", printer_.makeAndModel);
            attribute(out, 0x23, "printer-type", QByteArray("\x00\x00\x00\x00", 4));
            attribute(out, 0x23, "printer-state", QByteArray("\x00\x00\x00\x03", 4));  // idle
            attribute(out, 0x22, "printer-is-accepting-jobs", QByteArray("\x01", 1));
        }
        out += '\x03';  // end of attributes
        return out;
    }

    static void attribute(QByteArray& out, char tag, const QByteArray& name,
                          const QByteArray& value) {
        out += tag;
        out += char(name.size() >> 8);
        out += char(name.size() & 0xFF);
        out += name;
        out += char(value.size() >> 8);
        out += char(value.size() & 0xFF);
        out += value;
    }

    static void send(int fd, const QByteArray& bytes) {
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t put = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (put <= 0)
                return;
            done += put;
        }
    }

    QByteArray path_;
    FakePrinter printer_;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    bool listening_ = false;
    std::atomic<int> printerRequests_{0};
    std::thread thread_;
};

}  // namespace kv::test
