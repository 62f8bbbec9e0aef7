// SPDX-License-Identifier: MIT
// Files the tests write: by a path Qt reads, or by exact bytes for names that are not UTF-8.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

// Writes `bytes` to the file at `path`, made or emptied; `path`, or empty when it failed.
inline QString write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    return written ? path : QString();
}

// Makes the file at `path` `size` zero bytes long, sparse, so that even gigabytes cost no disk
// and no time; `path`, or empty when it failed.
inline QString zero_file(const QString& path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size) ? path : QString();
}

// QTemporaryDir lists names through Qt's decoding and cannot remove a name that is not UTF-8,
// so the files made here remove themselves.
struct RawFiles {
    QList<QByteArray> paths;

    RawFiles() = default;
    RawFiles(const RawFiles&) = delete;
    RawFiles& operator=(const RawFiles&) = delete;

    ~RawFiles()
    {
        for (const QByteArray& path : paths)
            ::unlink(path.constData());
    }

    // Writes `bytes` to a new file named `name` inside `folder`; its whole name, or empty.
    QByteArray write(const QTemporaryDir& folder, const QByteArray& name, const QByteArray& bytes)
    {
        const QByteArray path = QFile::encodeName(folder.path()) + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            return {};
        paths << path;
        const bool written = ::write(fd, bytes.constData(), bytes.size()) == bytes.size();
        ::close(fd);
        return written ? path : QByteArray();
    }
};
