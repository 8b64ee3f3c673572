#include "message.h"

#include <array>
#include <utility>

// Marks a template for xgettext --keyword=N_; the text itself is the msgid.
#define N_(text) text

namespace ferrolay {

namespace {

struct MessageText {
    MessageId id;
    const char* text;
};

// clang-format off
constexpr std::array<MessageText, std::size_t(MessageId::Count)> kMessageTexts = {{
    {MessageId::Verbatim,            ""},
    {MessageId::LengthMils,          N_("%1 mils")},
    {MessageId::LengthMm,            N_("%1 mm")},
    {MessageId::Infinite,            N_("infinito")},
    {MessageId::Quoted,              N_("\"%1\"")},
    {MessageId::TypedValue,          N_("\"%1\" (%2)")},
    {MessageId::GridTooLarge,        N_("A grade de %1 colunas por %2 linhas excede o limite de %3 colunas e %4 linhas.")},
    {MessageId::RowTooLong,          N_("Cada fileira teria %1 pinos; o máximo é %2 por fileira.")},
    {MessageId::NegativePinCount,    N_("O número de pinos é negativo: uma fileira teria %1 pinos.")},
    {MessageId::SwellBeyondFile,     N_("%1 está além do que o arquivo Tango comporta: o swell vai de %2 a %3.")},
    {MessageId::BeyondFile,          N_("%1 põe o footprint além do que o arquivo Tango comporta: de %2 a %3 a partir do centro. %4")},
    {MessageId::BeyondFileReduce,    N_("Reduza as entradas para que o footprint caiba nessa faixa.")},
    {MessageId::TooLargeToCompute,   N_("%1 dão um footprint grande demais para ser calculado.")},
    {MessageId::PadWidthBeyondFile,  N_("%1 está além do que o arquivo Tango comporta: a largura vai de %2 a %3.")},
    {MessageId::StoredFamilyUnknown, N_("A família gravada nas configurações (qfp = %1) não é SOJ nem QFP. Escolha a família na janela e gere de novo.")},
    {MessageId::CountOutside,        N_("%1 está fora do que o cálculo comporta: use de %2 a %3.")},
    {MessageId::GridEntries, N_("%1, com %2 e %3")},
    {MessageId::RowEntries, N_("%1, com \"Comprimento  B\", %2 e %3")},
    {MessageId::TurnedRowEntries, N_("%1, com \"Comprimento  B\", \"Largura  D\", %2 e %3")},
    {MessageId::LengthAndWidthEntries, N_("\"Comprimento  B\" e \"Largura  D\"")},
    {MessageId::DimensionAWouldFit, N_("\"Dimensão  A\" caberia até cerca de %1.")},
    {MessageId::PitchWouldFit, N_("\"Passo  C\" caberia até cerca de %1.")},
}};
// clang-format on

constexpr bool inOrder()
{
    for (std::size_t i = 0; i < kMessageTexts.size(); ++i)
        if (std::size_t(kMessageTexts[i].id) != i)
            return false;
    return true;
}
static_assert(inOrder(), "kMessageTexts lists every MessageId once, in order");

} // namespace

std::string_view messageTemplate(MessageId id)
{
    const auto i = std::size_t(id);
    return i < kMessageTexts.size() ? kMessageTexts[i].text : std::string_view();
}

} // namespace ferrolay
