#include "x11_probe.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDebug>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "support/event_pump.h"

namespace kv::test {

namespace {

template <class Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
    return {reply, &std::free};
}

xcb_connection_t* connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t atom(const char* name) {
    xcb_connection_t* c = connection();
    const auto reply = owned(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t root() {
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

// The 32-bit values of a property; nothing when it is not set.
std::optional<std::vector<std::uint32_t>> valuesIfSet(xcb_window_t window, const char* name,
                                                      xcb_atom_t type) {
    xcb_connection_t* c = connection();
    const auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom(name), type, 0, 1024), nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 32)
        return std::nullopt;
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

// The 32-bit values of a property, empty when it is not set.
std::vector<std::uint32_t> values(xcb_window_t window, const char* name, xcb_atom_t type) {
    return valuesIfSet(window, name, type).value_or(std::vector<std::uint32_t>());
}

// The window as framed now, or why it does not count as framed yet.
std::optional<FramedWindow> framedNow(QWidget* window, QString* why = nullptr) {
    const auto notYet = [why](const QString& reason) {
        if (why != nullptr)
            *why = reason;
        return std::nullopt;
    };
    xcb_connection_t* c = connection();
    const auto id = xcb_window_t(window->winId());
    const auto attributes =
        owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return notYet(QStringLiteral("not mapped"));
    const std::vector<std::uint32_t> state = values(id, "WM_STATE", atom("WM_STATE"));
    if (state.empty() || state[0] != 1)
        return notYet(QStringLiteral("not managed"));
    const std::vector<std::uint32_t> extents = values(id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (extents.size() != 4 || (extents[0] | extents[1] | extents[2] | extents[3]) == 0)
        return notYet(QStringLiteral("no frame extents"));
    const auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    const auto onRoot = owned(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, id, root(), 0, 0), nullptr));
    if (!geometry || !onRoot)
        return notYet(QStringLiteral("no geometry"));
    FramedWindow framed;
    framed.client = QRect(onRoot->dst_x, onRoot->dst_y, geometry->width, geometry->height);
    framed.extents = QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
    // Qt has caught up with the window manager's last word: it has taken every event the server
    // sent before these replies, and both the widget and its native window stand where the
    // server has them. Qt moves and resizes a window from the native window's place, which a
    // position read while the window manager reparents it can leave wrong until the next event
    // comes; the widget's place alone does not show it. (Qt's frameGeometry() is no measure: Qt
    // keeps the frame it first saw until the window moves.)
    QCoreApplication::processEvents();
    const QRect native = window->windowHandle()->geometry();  // winId() above made it
    if (window->geometry() != framed.client || native != framed.client) {
        QString text;
        QDebug(&text) << "Qt sees" << window->geometry() << "its native window" << native
                      << "the server" << framed.client;
        return notYet(text);
    }
    return framed;
}

// For the reader of a failed wait: what the window was last seen as.
void tellNotFramed(QWidget* window, const QString& why) {
    std::fprintf(
        stderr, "%s was not framed as expected: %s\n",
        qPrintable(window->objectName().isEmpty() ? window->windowTitle() : window->objectName()),
        qPrintable(why));
}

}  // namespace

std::optional<FramedWindow> waitUntilFramed(QWidget* window, std::chrono::seconds limit) {
    std::optional<FramedWindow> framed;
    QString why;
    if (!pumpUntil([&] { return (framed = framedNow(window, &why)).has_value(); }, limit))
        tellNotFramed(window, why);
    return framed;
}

std::optional<FramedWindow> waitUntilFramedAs(
    QWidget* window, const std::function<bool(const FramedWindow&)>& settled,
    std::chrono::seconds limit) {
    std::optional<FramedWindow> last;
    QString why;
    const bool held = pumpUntil(
        [&] {
            const std::optional<FramedWindow> framed = framedNow(window, &why);
            if (framed) {
                last = framed;
                QString seen;
                QDebug(&seen) << "framed as" << framed->client << "in" << framed->extents;
                why = seen;
            }
            return framed && settled(*framed);
        },
        limit);
    if (!held)
        tellNotFramed(window, why);
    return last;
}

std::optional<QString> shownTitleNow(QWidget* window) {
    xcb_connection_t* c = connection();
    const auto id = xcb_window_t(window->winId());
    const auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, atom("_NET_WM_VISIBLE_NAME"), atom("UTF8_STRING"), 0, 1024),
        nullptr));
    // An empty title is set all the same (openbox names every window it manages).
    if (!reply || reply->type == XCB_ATOM_NONE)
        return std::nullopt;
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

std::optional<bool> allowsNow(QWidget* window, const char* action) {
    const std::optional<std::vector<std::uint32_t>> allowed =
        valuesIfSet(xcb_window_t(window->winId()), "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM);
    if (!allowed)
        return std::nullopt;
    const xcb_atom_t wanted = atom(QByteArray("_NET_WM_ACTION_").append(action).constData());
    return std::find(allowed->begin(), allowed->end(), wanted) != allowed->end();
}

QStringList windowTypesNow(QWidget* window) {
    xcb_connection_t* c = connection();
    QStringList names;
    for (const std::uint32_t type :
         values(xcb_window_t(window->winId()), "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM)) {
        const auto reply = owned(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, type), nullptr));
        if (reply)
            names << QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                                         xcb_get_atom_name_name_length(reply.get()));
    }
    return names;
}

std::uint32_t motifFunctionsNow(QWidget* window) {
    constexpr std::uint32_t kFunctionsGiven = 1;
    constexpr std::uint32_t kAllBut = 1;  // the functions named are those taken away
    constexpr std::uint32_t kEvery = 0x3e;
    const std::vector<std::uint32_t> v =
        values(xcb_window_t(window->winId()), "_MOTIF_WM_HINTS", atom("_MOTIF_WM_HINTS"));
    if (v.size() < 2 || (v[0] & kFunctionsGiven) == 0)
        return kEvery;
    return (v[1] & kAllBut) != 0 ? kEvery & ~v[1] : v[1] & kEvery;
}

bool shownNormalNow(QWidget* window) {
    xcb_connection_t* c = connection();
    const auto id = xcb_window_t(window->winId());
    const auto attributes =
        owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
    const std::vector<std::uint32_t> state = values(id, "WM_STATE", atom("WM_STATE"));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !state.empty() &&
           state[0] == 1;
}

int titleInkWidth(const FramedWindow& window) {
    // The title bar inside the frame's border, down to the client area.
    const QRect outer = window.outer();
    const QRect bar(outer.left() + 1, outer.top() + 1, outer.width() - 2,
                    window.client.top() - outer.top() - 1);
    const QImage image = QGuiApplication::primaryScreen()
                             ->grabWindow(0, bar.x(), bar.y(), bar.width(), bar.height())
                             .toImage();
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 160) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

int wholeTitleInkWidth(const QString& caption) {
    static QHash<QString, int> known;
    if (const auto found = known.constFind(caption); found != known.constEnd())
        return *found;
    // Along the bottom of the screen, where no window of the tests lies (a window shown while a
    // modal one is open cannot be brought to the front).
    QWidget probe;
    probe.setWindowTitle(caption);
    probe.resize(1000, 10);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    probe.move(0, screen.bottom() - 60);
    probe.show();
    int width = 0;
    if (const std::optional<FramedWindow> framed = waitUntilFramed(&probe))
        pumpUntil([&] { return (width = titleInkWidth(*framed)) > 0; });
    probe.close();
    known.insert(caption, width);
    return width;
}

namespace {

// A request to the window manager about `window`, as a pager sends it for the user.
void askWindowManager(QWidget* window, const char* request, std::uint32_t first,
                      std::uint32_t second) {
    xcb_connection_t* c = connection();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = atom(request);
    event.data.data32[0] = first;
    event.data.data32[1] = second;
    xcb_send_event(c, 0, root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

constexpr std::uint32_t kFromPager = 2;

}  // namespace

void activateAsTheUserDoes(QWidget* window) {
    askWindowManager(window, "_NET_ACTIVE_WINDOW", kFromPager, XCB_CURRENT_TIME);
}

namespace {

QImage screenImage(const QRect& area) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QImage drawnScreen(QWidget* window, const FramedWindow& framed) {
    // What Qt draws into a picture and onto the screen may differ in a few pixels (a button's
    // icon), never in a whole report.
    pumpUntil([&] {
        const QImage shown = screenImage(framed.client);
        const QImage drawn = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (shown.size() != drawn.size())
            return false;
        qint64 differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differing += shown.pixel(x, y) != drawn.pixel(x, y);
        return differing * 100 < qint64(shown.width()) * shown.height();
    });
    return screenImage(framed.outer());
}

void moveAsTheUserDoes(QWidget* window, QPoint frameTopLeft) {
    xcb_connection_t* c = connection();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = atom("_NET_MOVERESIZE_WINDOW");
    // North-west gravity (the frame's corner), x and y given, from a pager.
    event.data.data32[0] = 1 | (1 << 8) | (1 << 9) | (kFromPager << 12);
    event.data.data32[1] = std::uint32_t(frameTopLeft.x());
    event.data.data32[2] = std::uint32_t(frameTopLeft.y());
    xcb_send_event(c, 0, root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

void minimiseAsTheUserDoes(QWidget* window) {
    constexpr std::uint32_t kIconicState = 3;
    askWindowManager(window, "WM_CHANGE_STATE", kIconicState, 0);
}

void closeAsTheUserDoes(QWidget* window) {
    askWindowManager(window, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, kFromPager);
}

bool whileShown(const std::function<void()>& open, const std::function<QWidget*()>& find,
                const std::function<void(QWidget*, const FramedWindow&)>& inside) {
    // Looked for between the events that `open` serves, without holding them up.
    bool found = false;
    bool done = false;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* window = find();
        const std::optional<FramedWindow> framed =
            window != nullptr ? framedNow(window) : std::nullopt;
        if (!framed)
            return;
        look.stop();
        found = true;
        inside(window, *framed);
        done = true;
    });
    // A modal window that never comes to be framed must not keep the test waiting for ever.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
        look.stop();
        done = true;
        QWidget* window = find();
        QString why = QStringLiteral("none shown");
        if (window != nullptr)
            framedNow(window, &why);
        ADD_FAILURE() << "no window framed: " << why.toStdString();
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    look.start();
    giveUp.start(60000);
    open();
    pumpUntil([&] { return done; });
    look.stop();
    giveUp.stop();
    return found;
}

TaskBar::TaskBar(int height) {
    xcb_connection_t* c = connection();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window_ = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, root(), std::int16_t(screen.left()),
                      std::int16_t(screen.bottom() + 1 - height), std::uint16_t(screen.width()),
                      std::uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      0, nullptr);
    const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, atom("_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &dock);
    // _NET_WM_STRUT_PARTIAL: the left, right, top and bottom widths reserved, then where each
    // side's part begins and ends; _NET_WM_STRUT is its first four.
    constexpr int kBottom = 3, kBottomStartX = 10, kBottomEndX = 11;
    std::uint32_t strut[12] = {};
    strut[kBottom] = std::uint32_t(height);
    strut[kBottomStartX] = std::uint32_t(screen.left());
    strut[kBottomEndX] = std::uint32_t(screen.right());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, atom("_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, 12, strut);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL,
                        32, 4, strut);
    xcb_map_window(c, window_);
    xcb_flush(c);
    const QRect above = screen.adjusted(0, 0, 0, -height);
    EXPECT_TRUE(
        pumpUntil([&] { return QGuiApplication::primaryScreen()->availableGeometry() == above; },
                  kWindowManagerLimit))
        << "the desktop's available area was not reduced by the task bar";
}

TaskBar::~TaskBar() {
    xcb_connection_t* c = connection();
    xcb_destroy_window(c, window_);
    xcb_flush(c);
    QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_TRUE(pumpUntil([&] { return screen->availableGeometry() == screen->geometry(); },
                          kWindowManagerLimit))
        << "the desktop's available area did not come back";
}

QWidget* shownWindow(const QString& title) {
    if (title.isEmpty())
        return QApplication::activeModalWidget();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == title)
            return window;
    return nullptr;
}

}  // namespace kv::test
