#include <QtTest>
class TestMyStock : public QObject { Q_OBJECT private slots: void none() {} };
QTEST_MAIN(TestMyStock)
#include "test_mystock.moc"
