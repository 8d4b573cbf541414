/*
 * Builds the game folder that the window tests run on: writeSampleGame turns short texts with
 * plain line feeds into files with carriage returns, through crlf, and adds two pictures made by
 * solidTga. The other two functions give a test the folder's path for a window and the definitions
 * file for comparison. No state is kept here; everything lives in the TempFolder the caller owns.
 */
#include "game_fixture.h"

namespace orvale::test {

std::string solidTga(Rgb colour, int width, int height)
{
    // The 18 header bytes start at zero and only the needed ones are set. Width and height take
    // two bytes each, low byte first, so a width of 300 is stored as 44 and 1.
    std::string bytes(18, '\0');
    bytes[2] = 2;  // uncompressed true-colour
    bytes[12] = static_cast<char>(width & 0xff);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xff);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 24;
    for (int i = 0; i < width * height; ++i) {
        // The format stores blue, green, red in that order. At 33 x 41 the loop adds 1353 pixels
        // of three bytes, for 4077 bytes with the header.
        bytes += static_cast<char>(colour.b);
        bytes += static_cast<char>(colour.g);
        bytes += static_cast<char>(colour.r);
    }
    return bytes;
}

namespace {

std::string crlf(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // Puts a carriage return before every line feed, so the input must use bare line feeds; an
        // existing pair would gain a second carriage return.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

void writeSampleGame(const TempFolder& folder)
{
    folder.write("data/export_descr_ancillaries.txt", crlf(
        "Ancillary alpha\n"
        "    Image alpha.tga\n"
        "    Description alpha_desc\n"
        "    EffectsDescription alpha_effects_desc\n"
        "    Effect Influence  1\n"
        "    Effect Command  2\n"
        "\n"
        "Ancillary beta\n"
        "    Image beta.tga\n"
        "    ExcludeCultures roman\n"
        "    Description beta_desc\n"
        "    EffectsDescription beta_effects_desc\n"
        "    Effect Command  3\n"
        "\n"
        "Ancillary gamma\n"
        "    Image missing.tga\n"
        "    Description gamma_desc\n"
        "    EffectsDescription gamma_effects_desc\n"
        "    Effect Influence  2\n"
        "\n"
        "Trigger trigger_alpha\n"
        "    WhenToTest CharacterTurnEnd\n"
        "    Condition EndedInSettlement\n"
        "          and IsGeneral\n"
        "    AcquireAncillary alpha chance 5\n"
        "\n"
        "Trigger trigger_beta\n"
        "    WhenToTest PostBattle\n"
        "    Condition WonBattle\n"
        "    AcquireAncillary beta chance 7\n"));
    folder.write("data/text/export_ancillaries.txt",
                 utf16le(crlf("{alpha} Alpha\n\n{alpha_desc}\nThe first one.\n\n"
                              "{alpha_effects_desc}\n+1 Influence\n\n"),
                         true));
    folder.write("data/export_descr_ancillary_enums.txt", crlf("alpha\nalpha_desc\nalpha_effects_desc\n"));
    // Pictures are written for alpha and beta only, so gamma's missing.tga really is absent.
    folder.write("data/ui/ancillaries/alpha.tga", solidTga(kAlphaColour));
    folder.write("data/ui/ancillaries/beta.tga", solidTga(kBetaColour));
}

std::string workingDirectoryOf(const TempFolder& folder)
{
    std::string path = folder.path();
    // Removes exactly one character, so it relies on path() ending in a separator.
    path.pop_back();
    return path;
}

std::string definitionsOf(const TempFolder& folder)
{
    return folder.read("data/export_descr_ancillaries.txt");
}

}  // namespace orvale::test
