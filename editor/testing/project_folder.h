#pragma once

// A project folder for the kernel's file notifications: the working folder moves into a temporary
// folder holding "editor/g1" (the game root) and "editor_link/g1" (its link root), which are the
// folders the kernel may name. A folder "victim" beside them stands for everything else on disk.

#include "kernel/game/process_common.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class ProjectFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(tmp_.path()));
        QDir().mkpath(QStringLiteral("editor/g1"));
        QDir().mkpath(QStringLiteral("editor_link/g1"));
        Write("victim/keep.txt", "mine");
        SetKernelPathRoots(QStringLiteral("editor/g1"), QStringLiteral("editor_link/g1"));
    }

    void TearDown() override
    {
        SetKernelPathRoots(QString(), QString());
        QDir::setCurrent(previous_);
    }

    static void Write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Every entry below the temporary folder with its content ("<dir>" for folders).
    QMap<QString, QByteArray> Tree() const
    {
        QMap<QString, QByteArray> tree;
        QDirIterator it(tmp_.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            tree.insert(QDir(tmp_.path()).relativeFilePath(path), info.isSymLink() ? "<link>"
                                                                  : info.isDir()   ? "<dir>"
                                                                                   : Read(path));
        }
        return tree;
    }

    QString Absolute(const QString& name) const { return tmp_.filePath(name); }

private:
    QTemporaryDir tmp_;
    QString previous_;
};
