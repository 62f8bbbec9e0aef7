// SPDX-License-Identifier: MIT
// The other end of a drag, for the end-to-end test: a small window that, when pressed, starts a
// drag of the URLs given as arguments (already percent-encoded, as a file manager sends them),
// and reports on standard output what the drop target answers:
//   status <target window> accepted|refused <action>   each answer to the pointer's position
//   finished                                           the drag is over: dropped, or cancelled
#include <QAbstractNativeEventFilter>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QUrl>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void report(const QByteArray& line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The target's answers travel as XdndStatus messages, which Qt handles without telling the
// program: they are read here before Qt sees them.
class StatusReport : public QAbstractNativeEventFilter {
public:
    explicit StatusReport(xcb_connection_t* connection)
        : status(atom(connection, "XdndStatus"))
        , copy(atom(connection, "XdndActionCopy"))
        , move(atom(connection, "XdndActionMove"))
        , link(atom(connection, "XdndActionLink"))
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (type != "xcb_generic_event_t" || (event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (client->type != status)
            return false;
        const uint32_t* data = client->data.data32;
        const xcb_atom_t action = data[4];
        report("status " + QByteArray::number(data[0])
            + ((data[1] & 1) ? " accepted " : " refused ")
            + (action == copy        ? "copy"
                    : action == move ? "move"
                    : action == link ? "link"
                                     : "none"));
        return false;
    }

private:
    xcb_atom_t status;
    xcb_atom_t copy;
    xcb_atom_t move;
    xcb_atom_t link;
};

class DragSource : public QRasterWindow {
public:
    explicit DragSource(QList<QUrl> urls)
        : urls(std::move(urls))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRect(QPoint(), size()), Qt::darkCyan);
    }

    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(urls);
        drag->setMimeData(data);
        // Qt removes the drag once the target has said it is done with the drop, or at once when
        // the drag is cancelled.
        connect(drag, &QObject::destroyed, [] { report("finished"); });
        // What file managers offer; with no key held they propose the copy.
        drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    }

private:
    QList<QUrl> urls;
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    auto* x11 = application.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        std::fprintf(stderr, "drag_source: needs the xcb platform\n");
        return 1;
    }
    StatusReport status_report(x11->connection());
    application.installNativeEventFilter(&status_report);

    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i)
        urls << QUrl::fromEncoded(argv[i], QUrl::StrictMode);
    DragSource source(urls);
    source.setFlags(Qt::Window | Qt::FramelessWindowHint);
    // Right of the Kivo window at (200, 200), 400 × 240, so that a drag crosses no other window.
    source.setGeometry(700, 300, 60, 60);
    source.show();
    return application.exec();
}
