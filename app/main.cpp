// Placeholder start-up: reports the size of the embedded resources.
#include <cstdio>

extern "C" const unsigned char module_resources_begin[];
extern "C" const unsigned char module_resources_end[];

int main() {
    std::printf("embedded resources: %td bytes\n", module_resources_end - module_resources_begin);
    return 0;
}
