// Opening a message folder of 127 messages whose index has every kind of problem: the load
// (read, check against the folder, error.log) alone, and with the list shown in the window's
// grid, as Open-create does it without its dialogs. Reports figures only. The folder lies in the
// temporary folder (TMPDIR): on a disk, the flush of error.log to it is most of the time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>

#include "msgfolder/msg_list_load.h"
#include "msgfolder/sdimain.h"

namespace {

using namespace msgfolder;

// 127 numbered messages; the index lists them all, with a missing size, a wrong size and a
// missing description in turn, among lines that are no message number, a message whose file is
// gone and one with two files of different letter case.
struct ProblemFolder {
    QTemporaryDir root;
    QString folder = root.filePath("MSGTELK");
    QString index = folder + "/MSGLIST.TXT";

    ProblemFolder() {
        QDir().mkpath(folder);
        QByteArray text = ";Station announcements\r\n";
        for (int n = kFirstMessage; n <= kLastMessage; ++n) {
            const QByteArray size = QByteArray::number(1000 + n);
            if (n != 64)
                write(folder + "/" + messageFileName(n), 1000 + n);
            const QByteArray key = messageKey(n).toLatin1();
            switch (n % 4) {
                case 0:
                    text += key + "|Message " + key + "|\r\n";  // no size
                    break;
                case 1:
                    text += key + "|Message " + key + "|12x\r\n";  // wrong size
                    break;
                case 2:
                    text += key + "||" + size + "\r\n";  // no description
                    break;
                default:
                    text += key + "|Message " + key + "|" + size + "\r\n";
            }
            if (n % 16 == 0)
                text += "7|short|1\r\n../x|outside|1\r\n\r\n;comment\r\n";
        }
        write(folder + "/010.wav", 5);  // message 10 twice
        QFile file(index);
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }

    static void write(const QString& path, int size) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(size, 'w'));
    }
};

void LoadCheckAndReport(benchmark::State& state) {
    ProblemFolder f;
    MsgFileSizes sizes{};
    std::size_t rows = 0, problems = 0;
    for (auto _ : state) {
        const LoadResult r = loadMsgList(f.folder, f.index, sizes);
        rows = r.list.rows.size();
        problems = r.problems.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["rows"] = double(rows);
    state.counters["problems"] = double(problems);
}
BENCHMARK(LoadCheckAndReport)->Unit(benchmark::kMillisecond);

void LoadCheckAndShowInTheWindow(benchmark::State& state) {
    ProblemFolder f;
    TSDIAppForm form;
    form.show();
    QApplication::processEvents();
    msgFolderPath = f.folder;
    msgListPath = f.index;
    std::size_t rows = 0;
    for (auto _ : state) {
        form.loadMsgList();
        QApplication::processEvents();  // the grid painted
        state.PauseTiming();
        rows = form.messageList().rows.size();
        form.CloseFolderExecute(&form);
        form.Lista->show();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(LoadCheckAndShowInTheWindow)->Unit(benchmark::kMillisecond);

}  // namespace
