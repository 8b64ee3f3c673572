#include "frame_watch.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace ferrolay::ui {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_connection_t* xConnection()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internedAtom(xcb_connection_t* c, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Where the manager publishes the frame it made, once it has made it.
xcb_atom_t frameExtentsAtom(xcb_connection_t* c)
{
    static const xcb_atom_t atom = internedAtom(c, "_NET_FRAME_EXTENTS");
    return atom;
}

// The X window an event about framing is for, or none.
xcb_window_t framingEventWindow(xcb_connection_t* c, const xcb_generic_event_t* e)
{
    switch (e->response_type & 0x7f) {
    case XCB_REPARENT_NOTIFY:
        return reinterpret_cast<const xcb_reparent_notify_event_t*>(e)->window;
    case XCB_CONFIGURE_NOTIFY:
        return reinterpret_cast<const xcb_configure_notify_event_t*>(e)->window;
    case XCB_MAP_NOTIFY:
        return reinterpret_cast<const xcb_map_notify_event_t*>(e)->window;
    case XCB_PROPERTY_NOTIFY: {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        return p->atom == frameExtentsAtom(c) ? p->window : xcb_window_t{XCB_WINDOW_NONE};
    }
    default:
        return XCB_WINDOW_NONE;
    }
}

// The server counts in device pixels, the window in scaled ones; Qt maps
// them about the screen's corner, rounding each point and size.
struct Scale {
    QPoint origin;
    qreal factor = 1;
};

Scale scaleOf(const QWidget& w)
{
    const QScreen* s = w.screen();
    return {s ? s->geometry().topLeft() : QPoint(), w.devicePixelRatioF()};
}

QRect scaled(const QRect& device, const Scale& s)
{
    return QRect((device.topLeft() - s.origin) / s.factor + s.origin, device.size() / s.factor);
}

QPoint device(const QPoint& scaled, const Scale& s)
{
    return (scaled - s.origin) * s.factor + s.origin;
}

struct ServerFrame {
    QRect frame;  // device pixels
    QPoint inset; // of the window's corner in the frame
    xcb_window_t root = XCB_WINDOW_NONE;
};

std::optional<ServerFrame> serverFrame(xcb_connection_t* c, xcb_window_t id)
{
    const auto attributesAsked = xcb_get_window_attributes(c, id);
    const auto geometryAsked = xcb_get_geometry(c, id);
    const auto extentsAsked
        = xcb_get_property(c, 0, id, frameExtentsAtom(c), XCB_ATOM_CARDINAL, 0, 4);
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, attributesAsked, nullptr));
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, geometryAsked, nullptr));
    const Reply<xcb_get_property_reply_t> extents(xcb_get_property_reply(c, extentsAsked, nullptr));
    // Shown means its frame is shown too, and the manager is done with it.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !geometry || !extents
        || extents->format != 32 || xcb_get_property_value_length(extents.get()) != 16)
        return std::nullopt;
    const Reply<xcb_translate_coordinates_reply_t> corner(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, id, geometry->root, 0, 0), nullptr));
    if (!corner)
        return std::nullopt;
    // Left, right, top, bottom.
    const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(extents.get()));
    const int left = static_cast<int>(e[0]), right = static_cast<int>(e[1]);
    const int top = static_cast<int>(e[2]), bottom = static_cast<int>(e[3]);
    return ServerFrame{QRect(corner->dst_x - left, corner->dst_y - top,
                             geometry->width + left + right, geometry->height + top + bottom),
                       QPoint(left, top), geometry->root};
}

} // namespace

FrameWatch::FrameWatch(QWidget* window, Wanted wanted)
    : QObject(window), window_(window), wanted_(std::move(wanted))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameWatch::~FrameWatch()
{
    // The application may already be gone at shutdown.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

void FrameWatch::restart()
{
    settled_ = false;
    asks_ = 0;
}

std::optional<QRect> FrameWatch::frame() const
{
    xcb_connection_t* c = xConnection();
    if (!c || !window_ || !window_->internalWinId())
        return std::nullopt;
    const auto now = serverFrame(c, static_cast<xcb_window_t>(window_->internalWinId()));
    if (!now)
        return std::nullopt;
    return scaled(now->frame, scaleOf(*window_));
}

bool FrameWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (type != "xcb_generic_event_t" || !window_ || settled_ || pending_)
        return false;
    const xcb_window_t about
        = framingEventWindow(xConnection(), static_cast<const xcb_generic_event_t*>(message));
    if (about != XCB_WINDOW_NONE && about == static_cast<xcb_window_t>(window_->internalWinId())) {
        // One look for a burst of events.
        pending_ = true;
        QMetaObject::invokeMethod(this, &FrameWatch::look, Qt::QueuedConnection);
    }
    return false;
}

void FrameWatch::look()
{
    pending_ = false;
    xcb_connection_t* c = xConnection();
    if (settled_ || !c || !window_ || !window_->internalWinId())
        return;
    const auto id = static_cast<xcb_window_t>(window_->internalWinId());
    const auto now = serverFrame(c, id);
    if (!now)
        return;
    const Scale scale = scaleOf(*window_);
    const QRect frame = scaled(now->frame, scale);
    const QRect wanted = wanted_(frame);
    // The manager answers a move with events of its own, which look again;
    // a few asks at most, for a manager that will not have it there.
    if (wanted == frame || asks_ >= 3) {
        settled_ = true;
        return;
    }
    ++asks_;
    if (wanted.size() != frame.size())
        window_->resize(window_->size() - (frame.size() - wanted.size()));
    // Asked of the manager directly, with the window's corner under static
    // gravity (the one reading every manager agrees on) and the frame the
    // manager published: sent whatever Qt believes of the window's place.
    const QPoint corner = device(wanted.topLeft(), scale) + now->inset;
    static const xcb_atom_t moveResize = internedAtom(c, "_NET_MOVERESIZE_WINDOW");
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = id;
    m.type = moveResize;
    constexpr std::uint32_t givenX = 1u << 8, givenY = 1u << 9, fromApplication = 1u << 12;
    m.data.data32[0] = XCB_GRAVITY_STATIC | givenX | givenY | fromApplication;
    m.data.data32[1] = static_cast<std::uint32_t>(corner.x());
    m.data.data32[2] = static_cast<std::uint32_t>(corner.y());
    xcb_send_event(c, 0, now->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
    xcb_flush(c);
}

} // namespace ferrolay::ui
