// Draws the about box's picture once: the maker's word mark on a blue band, 140 x 40, twice the
// size the box shows it at. The JPEG it writes is kept in forms/images; run it again only to
// change the picture:
//   g++ -std=c++20 -fPIC make_about_picture.cpp $(pkg-config --cflags --libs Qt6Gui) \
//       -o make_about_picture
//   QT_QPA_PLATFORM=offscreen ./make_about_picture ../images
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    QImage img(140, 40, QImage::Format_RGB888);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient band(0, 0, 0, 40);
    band.setColorAt(0, QColor(40, 90, 170));
    band.setColorAt(1, QColor(10, 40, 100));
    p.fillRect(img.rect(), band);

    // Three sound arcs to the left of the word.
    p.setPen(QPen(QColor(255, 200, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const qreal r = 6 + 6 * i;
        p.drawArc(QRectF(4 - r, 20 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
    }

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(26);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(34, 0, 104, 40), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("TELK"));
    p.end();

    return img.save(folder + "/about_program_icon.jpg", "JPEG", 90) ? 0 : 1;
}
