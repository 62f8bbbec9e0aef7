// SPDX-License-Identifier: MIT
#include "commands/file_selection.h"

#include "commands/result_display.h"
#include "rules/descriptions.h"
#include "rules/local_path.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QMimeDatabase>
#include <QStringList>

#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

// The type and icon of each entry the dialog lists, judged by its name and metadata alone. Qt's
// own provider reads the first 16 KiB of a file whose name does not settle its type, on the event
// thread: one file whose reads block (a stalled network or FUSE mount, /proc/kmsg) would hang the
// window for good.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QFileIconProvider::icon(info);
        return QIcon::fromTheme(type_by_name(info).iconName(), icon(File));
    }

    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType type = type_by_name(info);
        return type.comment().isEmpty() ? type.name() : type.comment();
    }

private:
    QMimeType type_by_name(const QFileInfo& info) const
    {
        return types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }

    QMimeDatabase types;
};

// Qt's own dialog checks that the chosen file exists through Qt's decoding of its name, which
// fails for a name that is not UTF-8. Such a file is checked by its exact bytes instead; a name
// that matches several files is taken too, and its digest says why it cannot be made.
class OpenFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && files.front().contains(QChar::ReplacementCharacter)
            && names_a_file_or_is_ambiguous(files.front())) {
            // Past QFileDialog's own check, which would refuse the name.
            QDialog::accept(); // NOLINT(bugprone-parent-virtual-call)
            return;
        }
        QFileDialog::accept();
    }

    // Return in the file name's completion list can close the dialog while the list still
    // shows. The window below then gets the platform's focus while Qt is still in the list's
    // popup mode, and Qt ignores that activation: no control of the window has the focus, a
    // screen reader says nothing, and keys reach no control it could name. Closed first, the
    // list leaves the window to take the focus back as after any dialog.
    void done(int result) override
    {
        if (QWidget* list = QApplication::activePopupWidget())
            list->close();
        QFileDialog::done(result);
    }

private:
    // Whether `path` names one existing file that is not a folder, or several files whose names
    // Qt decodes alike: the dialog takes those, and "Kivo file" says why it digests none.
    static bool names_a_file_or_is_ambiguous(const QString& path)
    {
        const std::optional<std::string> name = local_file_name(path);
        struct stat status { };
        return !name || (::stat(name->c_str(), &status) == 0 && !S_ISDIR(status.st_mode));
    }
};

// The dialog's answer: the chosen path, or the empty text when the user cancels.
QString ask_for_file(QWidget* parent)
{
    NameOnlyIconProvider icons; // outlives the dialog, which only borrows it
    OpenFileDialog dialog(parent);
    dialog.setIconProvider(&icons);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

} // namespace

void openfile(QWidget* parent, QString& fileloc, ResultDisplay& display)
{
    choose_file(ask_for_file(parent), fileloc, display);
}

void choose_file(const QString& path, QString& fileloc, ResultDisplay& display)
{
    fileloc = path;
    display.set_path_line(shorten_text(readable_path(fileloc), PATH_LINE_LIMIT));
}
