#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

// Spoils a database file as a failing disk or another program leaves one:
// "damaged" keeps the header and overwrites the page that lists the tables,
// "text" puts a text that is no database in its place. Any other cause
// leaves the file alone. False when the file could not be written.
inline bool spoilDatabaseFile(const QString &path, const QString &cause)
{
    QFile f(path);
    if (cause == QLatin1String("damaged"))
        return f.open(QIODevice::ReadWrite) && f.seek(100) && f.write(QByteArray(3000, '\x55')) == 3000;
    if (cause == QLatin1String("text"))
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate)
               && f.write(QByteArray("this is not a database\r\n").repeated(200)) > 0;
    return true;
}
