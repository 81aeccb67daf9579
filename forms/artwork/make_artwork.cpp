// Draws the main window's pictures once: the panel backgrounds, the unit icons, the connection
// pictures and the help glyph. The PNG files it writes are kept in forms/images; run it again only
// to change the artwork:
//   g++ -std=c++20 -fPIC make_artwork.cpp $(pkg-config --cflags --libs Qt6Gui) -o make_artwork
//   QT_QPA_PLATFORM=offscreen ./make_artwork ../images
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

struct PanelPicture {
    const char* file;
    int width;
    int height;
    QColor tint;
};

const QColor kRedTint(255, 239, 239);
const QColor kBlueTint(239, 239, 255);
const QColor kGreenTint(239, 255, 239);

// A soft frame: the panel's tint, a lighter band at the top and a thin darker outline.
QImage panelPicture(int w, int h, const QColor& tint) {
    QImage img(w, h, QImage::Format_RGB888);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), tint);
    QLinearGradient band(0, 0, 0, 28);
    band.setColorAt(0, Qt::white);
    band.setColorAt(1, tint);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(2.5, 2.5, w - 5, h - 5), 6, 6);
    p.fillPath(frame, tint);
    p.save();
    p.setClipPath(frame);
    p.fillRect(QRectF(0, 0, w, 28), band);
    p.restore();
    p.setPen(QPen(tint.darker(135), 1));
    p.drawPath(frame);
    return img;
}

QImage canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// A desk microphone: a base with a gooseneck and a head.
QImage deskMicrophone() {
    QImage img = canvas(20, 15);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 70));
    p.drawRoundedRect(QRectF(3, 11, 14, 3.5), 1.5, 1.5);
    p.setPen(QPen(QColor(90, 90, 100), 1.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath neck;
    neck.moveTo(10, 11);
    neck.cubicTo(10, 6, 12, 4, 14.5, 4);
    p.drawPath(neck);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 35));
    p.drawEllipse(QRectF(13, 1.5, 5, 5));
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QRectF(4.5, 11.8, 2, 2));
    return img;
}

// An I/O card: a green board with contacts and a chip.
QImage ioCard() {
    QImage img = canvas(20, 15);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 90, 40), 1));
    p.setBrush(QColor(40, 150, 70));
    p.drawRoundedRect(QRectF(1.5, 1.5, 17, 10), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 180, 40));
    for (int x = 3; x <= 15; x += 3) p.drawRect(QRectF(x, 11.5, 2, 3));
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(QRectF(5, 4, 6, 5));
    p.setBrush(QColor(230, 230, 230));
    p.drawRect(QRectF(13, 4, 3, 2));
    return img;
}

// The connection pictures: a plug symbol and a word on a coloured plate.
QImage connectionPicture(const QColor& plate, const QString& word, bool plugged) {
    QImage img(100, 32, QImage::Format_RGB888);
    img.fill(QColor(240, 240, 240));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(plate.darker(140), 1));
    p.setBrush(plate);
    p.drawRoundedRect(QRectF(2.5, 3.5, 95, 25), 5, 5);
    // plug and socket
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const qreal gap = plugged ? 0 : 5;
    p.drawRect(QRectF(8, 12, 7, 8));
    p.drawRect(QRectF(15, 13.5, 3, 1.5));
    p.drawRect(QRectF(15, 17, 3, 1.5));
    p.drawRect(QRectF(18 + gap, 11, 7, 10));
    p.drawRect(QRectF(25 + gap, 15, 4, 2));
    QFont f("DejaVu Sans");
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(34, 3, 62, 26), Qt::AlignCenter, word);
    return img;
}

// The help glyph: a question mark in a blue disc.
QImage helpGlyph() {
    QImage img = canvas(17, 17);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 70, 150), 1));
    p.setBrush(QColor(50, 110, 200));
    p.drawEllipse(QRectF(0.5, 0.5, 16, 16));
    QFont f("DejaVu Sans");
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 17, 17), Qt::AlignCenter, "?");
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const PanelPicture panels[] = {
        {"panel_music.png", 230, 225, kRedTint},    {"panel_speech.png", 230, 225, kRedTint},
        {"panel_vox.png", 230, 125, kRedTint},      {"panel_musel.png", 305, 100, kRedTint},
        {"panel_unit.png", 305, 330, kRedTint},     {"panel_in.png", 305, 140, kRedTint},
        {"panel_slave.png", 305, 135, kBlueTint},   {"panel_out.png", 305, 135, kBlueTint},
        {"panel_group.png", 305, 80, kGreenTint},   {"panel_att.png", 305, 80, kGreenTint},
        {"panel_addr.png", 305, 140, kGreenTint},
    };
    bool ok = true;
    for (const auto& pp : panels)
        ok &= panelPicture(pp.width, pp.height, pp.tint).save(out.filePath(pp.file));
    ok &= ioCard().save(out.filePath("unit_iocard.png"));
    ok &= deskMicrophone().save(out.filePath("unit_desk.png"));
    ok &= connectionPicture(QColor(230, 150, 30), "SEARCH", true).save(out.filePath("conn_search.png"));
    ok &= connectionPicture(QColor(40, 150, 60), "ONLINE", true).save(out.filePath("conn_online.png"));
    ok &= connectionPicture(QColor(190, 50, 50), "NO USB", false).save(out.filePath("conn_none.png"));
    ok &= helpGlyph().save(out.filePath("help_glyph.png"));
    return ok ? 0 : 1;
}
