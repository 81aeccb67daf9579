// Draws the report window's pictures once: the two tool-bar pictures (print, save) and the
// window's icon. The PNG files it writes are kept in forms/images; run it again only to change
// the artwork:
//   g++ -std=c++20 -fPIC make_report_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) \
//       -o make_report_pictures
//   QT_QPA_PLATFORM=offscreen ./make_report_pictures ../images
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// A printer with a sheet coming out of it, 16 x 16.
QImage printPicture() {
    QImage img = canvas(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The sheet waiting at the back.
    p.setPen(QPen(QColor(110, 110, 110), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 0.5, 7, 6));
    // The body.
    QLinearGradient body(0, 6, 0, 13);
    body.setColorAt(0, QColor(200, 200, 205));
    body.setColorAt(1, QColor(130, 130, 140));
    p.setPen(QPen(QColor(70, 70, 80), 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(0.5, 5.5, 15, 7), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 170, 60));
    p.drawEllipse(QRectF(12, 7, 2, 2));
    // The printed sheet in front, with two lines of text.
    p.setPen(QPen(QColor(110, 110, 110), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 10.5, 9, 5));
    p.setPen(QPen(QColor(60, 60, 160), 1));
    p.drawLine(QPointF(5, 12.5), QPointF(11, 12.5));
    p.drawLine(QPointF(5, 14.5), QPointF(9, 14.5));
    return img;
}

// A floppy disk, 16 x 16.
QImage savePicture() {
    QImage img = canvas(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath disk;
    disk.moveTo(0.5, 0.5);
    disk.lineTo(13, 0.5);
    disk.lineTo(15.5, 3);
    disk.lineTo(15.5, 15.5);
    disk.lineTo(0.5, 15.5);
    disk.closeSubpath();
    p.setPen(QPen(QColor(20, 40, 90), 1));
    p.setBrush(QColor(45, 85, 170));
    p.drawPath(disk);
    // The shutter.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(QRectF(4, 1, 7, 5));
    p.setBrush(QColor(45, 85, 170));
    p.drawRect(QRectF(8, 2, 2, 3));
    // The label.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 8.5, 10, 6));
    p.setPen(QPen(QColor(160, 60, 60), 1));
    p.drawLine(QPointF(4.5, 10.5), QPointF(11.5, 10.5));
    p.drawLine(QPointF(4.5, 12.5), QPointF(10, 12.5));
    return img;
}

// The window's icon, 32 x 32: a report sheet with a title, text lines and a small table.
QImage windowIcon() {
    QImage img = canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.moveTo(5.5, 1.5);
    sheet.lineTo(21, 1.5);
    sheet.lineTo(27.5, 8);
    sheet.lineTo(27.5, 30.5);
    sheet.lineTo(5.5, 30.5);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 100), 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(21, 1.5);
    corner.lineTo(21, 8);
    corner.lineTo(27.5, 8);
    p.setBrush(QColor(220, 220, 228));
    p.drawPath(corner);
    // The title, centred and underlined.
    p.setPen(QPen(QColor(30, 60, 150), 2));
    p.drawLine(QPointF(10, 6), QPointF(18, 6));
    p.setPen(QPen(QColor(30, 60, 150), 1));
    p.drawLine(QPointF(9, 8.5), QPointF(19, 8.5));
    // Body lines.
    p.setPen(QPen(QColor(110, 110, 120), 1));
    for (int i = 0; i < 2; ++i)
        p.drawLine(QPointF(8.5, 12.5 + 3 * i), QPointF(i == 0 ? 24.5 : 20, 12.5 + 3 * i));
    // A table of marks.
    p.setPen(QPen(QColor(150, 150, 160), 1));
    p.drawRect(QRectF(8.5, 18.5, 16, 9));
    p.drawLine(QPointF(13.5, 18.5), QPointF(13.5, 27.5));
    p.drawLine(QPointF(8.5, 21.5), QPointF(24.5, 21.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 50, 50));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            if ((r + c) % 2 == 0)
                p.drawEllipse(QRectF(15 + 3.2 * c, 22.7 + 2.6 * r, 1.8, 1.8));
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    bool ok = printPicture().save(out.filePath("report_print.png"));
    ok = savePicture().save(out.filePath("report_save.png")) && ok;
    ok = windowIcon().save(out.filePath("report_window_icon.png")) && ok;
    return ok ? 0 : 1;
}
