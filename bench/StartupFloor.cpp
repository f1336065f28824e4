// The floor for the start-up benchmark: a bare Qt Widgets program that maps
// one 800 x 555 window titled "Kelvaro" and waits until it is ended.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Kelvaro");
    window.resize(800, 555);
    window.show();
    return app.exec();
}
