// SPDX-License-Identifier: MIT
// Files the tests write: by a path Qt reads, or by exact bytes for names that are not UTF-8.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Whether the process `pid` has the file `path` open now.
inline bool has_open(qint64 pid, const QString& path)
{
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& descriptor :
        descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (descriptor.symLinkTarget() == path)
            return true;
    return false;
}

// Makes the file at `path` `size` zero bytes long, sparse, so that even gigabytes cost no disk
// and no time; `path`, or empty when it failed.
inline QString zero_file(const QString& path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size) ? path : QString();
}

// A new folder inside `base` whose path is exactly `length` characters long, so that a test can
// spell out what the window shows of a path it cuts; empty when `base` is already too long.
inline QString folder_of_length(const QTemporaryDir& base, qsizetype length)
{
    const qsizetype name_length = length - base.path().size() - 1;
    if (name_length < 1)
        return {};
    const QString path = base.filePath(QString(name_length, u'd'));
    return QDir().mkdir(path) ? path : QString();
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
        return write(folder.path(), name, bytes);
    }
    QByteArray write(const QString& folder, const QByteArray& name, const QByteArray& bytes)
    {
        const QByteArray path = QFile::encodeName(folder) + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            return {};
        paths << path;
        const bool written = ::write(fd, bytes.constData(), bytes.size()) == bytes.size();
        ::close(fd);
        return written ? path : QByteArray();
    }
};
