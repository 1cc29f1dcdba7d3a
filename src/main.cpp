#include "App/ProcessEntry.h"

int main(int argc, char** argv)
{
    return ProcessEntry::run(argc, argv);
}
