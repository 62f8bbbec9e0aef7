// SPDX-License-Identifier: MIT
#include "commands/file_selection.h"

#include "commands/descriptions.h"
#include "commands/local_path.h"
#include "result_display.h"

#include <QFileDialog>
#include <QStringList>

#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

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
            && names_files(files.front())) {
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

private:
    // Whether `path` names one existing file that is not a folder, or several files.
    static bool names_files(const QString& path)
    {
        const std::optional<std::string> name = local_file_name(path);
        struct stat status { };
        return !name || (::stat(name->c_str(), &status) == 0 && !S_ISDIR(status.st_mode));
    }
};

// The dialog's answer: the chosen path, or the empty text when the user cancels.
QString ask_for_file(QWidget* parent)
{
    OpenFileDialog dialog(parent);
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
    display.set_path_line(QString::fromStdString(
        shorten_text(readable_path(fileloc).toStdString(), PATH_LINE_LIMIT)));
}
