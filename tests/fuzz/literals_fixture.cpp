// Prints the bytes of literals that a careless encoding gets wrong; built
// once as the program is built and once from its encoded copy, both must
// print the same. Comments are no literals: it's "here" /* and 'here' */.
#include <cstddef>
#include <cstdio>
#include <cwchar>

namespace {

struct sample {
    const char *bytes;
    std::size_t length;
};

#define SAMPLE(literal) {reinterpret_cast<const char *>(literal), sizeof literal - 1}

const sample SAMPLES[] = {
    SAMPLE("表n"),             // a trail byte 0x5C, then a letter an escape could take
    SAMPLE("表1234"),          // octal digits after a character
    SAMPLE("\"表\"\\表\x41"),  // escapes among characters
    SAMPLE("ヌ" "メリア"),      // adjacent literals
    SAMPLE("☆【】〓ソ能"),     // marks, and more 0x5C trail bytes
    SAMPLE("// no comment /* here"),
    SAMPLE(R"(raw "text" \n)"),
    SAMPLE(u8"表"),            // stays UTF-8
};

const char CHARACTERS[] = {'a', '\'', '"', '\\'};
const long SEPARATED = 1'000'000;  // a quote that begins no literal
const wchar_t WIDE[] = L"表";

} // namespace

int main()
{
    for (const sample &one : SAMPLES) {
        for (std::size_t index = 0; index < one.length; ++index)
            std::printf("%02x", static_cast<unsigned char>(one.bytes[index]));
        std::printf("\n");
    }
    for (char character : CHARACTERS)
        std::printf("%02x", static_cast<unsigned char>(character));
    std::printf("\n%ld %lx\n", SEPARATED, static_cast<unsigned long>(WIDE[0]));
    return 0;
}
