/*
 * Filters the application's native events for those that can follow a change of one window's
 * frame, and queues a callback for each match. The filter is installed for the object's whole
 * life.
 */
#include "frame_watch.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <xcb/xproto.h>

namespace ferrolay::ui {

FrameWatch::FrameWatch(QWidget* window, std::function<void()> changed)
    : window_(window), changed_(std::move(changed))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameWatch::~FrameWatch()
{
    // The application may already be gone at shutdown.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

namespace {

// The X window an event about framing is for, or none.
xcb_window_t framingEventWindow(const xcb_generic_event_t* e)
{
    // The top bit marks an event sent by another client, as window managers do: 150 & 0x7f gives
    // 22, a configure notify.
    switch (e->response_type & 0x7f) {
    case XCB_REPARENT_NOTIFY:
        return reinterpret_cast<const xcb_reparent_notify_event_t*>(e)->window;
    case XCB_CONFIGURE_NOTIFY:
        return reinterpret_cast<const xcb_configure_notify_event_t*>(e)->window;
    case XCB_MAP_NOTIFY:
        return reinterpret_cast<const xcb_map_notify_event_t*>(e)->window;
    case XCB_PROPERTY_NOTIFY:
        return reinterpret_cast<const xcb_property_notify_event_t*>(e)->window;
    default:
        return XCB_WINDOW_NONE;
    }
}

} // namespace

bool FrameWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    // Other window systems tell a window of its frame by moving it.
    if (type != "xcb_generic_event_t" || !window_)
        return false;
    const xcb_window_t about = framingEventWindow(static_cast<const xcb_generic_event_t*>(message));
    // internalWinId does not create a native window as winId would. The queued call is dropped if
    // the window dies first.
    if (about != XCB_WINDOW_NONE && about == static_cast<xcb_window_t>(window_->internalWinId()))
        QMetaObject::invokeMethod(window_, changed_, Qt::QueuedConnection);
    return false;
}

} // namespace ferrolay::ui
