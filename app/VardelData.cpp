#include "platform/controls/Forms.h"

int main(int argc, char** argv) {
    InitApplication(argc, argv);
    DoneApplication();
    return 0;
}
