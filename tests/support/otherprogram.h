#pragma once
#include <QSqlDatabase>
#include <QString>

// The other program on the same database file (Vesslor beside Kabrelo): a
// connection of its own that takes the write lock and keeps it (a long
// restore under way), or commits a small edit. It never waits: a lock that
// is the program's makes its edit fail at once.
class OtherProgram
{
public:
    explicit OtherProgram(const QString &file);
    ~OtherProgram();
    bool isOpen() const;
    QSqlDatabase db() const;

    // Takes the write lock and keeps it until release().
    bool hold();
    void release();
    // Commits one statement now; false when the lock is someone else's.
    bool commitEdit(const QString &sql);

    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;

private:
    QString m_connection;
};

// The busy wait of a connection of the program, in milliseconds: shortened
// where a test must see the wait run out without sitting through it.
void setBusyWait(const QSqlDatabase &db, int milliseconds);
