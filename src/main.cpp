#include "ui/application.h"

int main(int argc, char** argv) { return tunorama::runTunorama(argc, argv); }
