// SPDX-License-Identifier: MIT
// Files named by exact bytes, for names that are not UTF-8. QTemporaryDir lists names through
// Qt's decoding and cannot remove such a name, so these remove themselves.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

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
