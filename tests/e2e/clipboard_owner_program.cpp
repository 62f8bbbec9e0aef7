// SPDX-License-Identifier: MIT
// A Qt program holding a text on the clipboard, for the clipboard reader's test:
//   clipboard_owner TEXT [--secret]
// With --secret it marks the text as password managers do (x-kde-passwordManagerHint "secret").
// It writes "owning" on standard output once it holds the clipboard, and runs until ended.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    auto* data = new QMimeData;
    data->setText(arguments.value(1));
    if (arguments.contains(QLatin1String("--secret")))
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    if (!QGuiApplication::clipboard()->ownsClipboard()) {
        std::fprintf(stderr, "clipboard_owner: did not get the clipboard\n");
        return 1;
    }
    std::printf("owning\n");
    std::fflush(stdout);
    return QGuiApplication::exec();
}
