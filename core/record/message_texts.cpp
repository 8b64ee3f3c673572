/*
 * Holds the Portuguese wording of the messages in one constant table, indexed by the numeric value
 * of MessageId, and answers three lookups on it. messageTemplate gives the pattern that is shown
 * or handed to a catalogue as the msgid. singularOf and pluralOf find the halves of a counted pair
 * from either half, relying on the plural row sitting right after its singular. Two compile-time
 * checks hold the table to the enum's order and to that adjacency, so the lookups can index
 * instead of searching.
 */
#include "message.h"

#include <array>
#include <utility>

namespace ferrolay {

namespace {

// A counted message's singular row also holds its plural, which is the
// next row's text: xgettext then extracts the pair as one entry for
// ngettext, and the plural row stays unmarked.
struct MessageText {
    // Repeats the row's own position in the table, so that inOrder can prove at compile time that
    // no row was skipped, doubled or swapped. A new identifier therefore needs its enumerator and
    // its row at the same place in both lists. For example, OneWarning is the third enumerator,
    // with value 2, and stands in row 2. singularOf also hands this field back as its answer.
    MessageId id;
    // The pattern, with %1 to %9 standing for the arguments in the order the caller passes them. A
    // number may be used more than once: OffBoard writes %1 twice, for the two sides of the board.
    // Since the same text is the msgid, changing even one letter makes a catalogue miss its
    // translation until its entry is changed too. It has to stay a NUL-terminated literal, because
    // text() passes its data() on as a C string.
    const char* text;
    // Set only on the singular row of a counted pair. Null means either a plain message or the
    // plural half of a pair, and singularOf tells those two apart by looking at the row before.
    // NP_ fills this field and text together, as it expands to two literals separated by a comma;
    // N_ expands to one literal and leaves the default here.
    const char* plural = nullptr;
};

// clang-format off
constexpr std::array<MessageText, std::size_t(MessageId::Count)> kMessageTexts = {{
    {MessageId::Verbatim,            ""},
    {MessageId::Term,                ""},
    {MessageId::OneWarning,          NP_("%1 aviso", "%1 avisos")},
    {MessageId::ManyWarnings,        "%1 avisos"},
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
    {MessageId::EntriesWith, N_("%1, com %2")},
    {MessageId::WouldFitUpTo, N_("%1 caberia até cerca de %2.")},
    {MessageId::ValueOutsideInt16, N_("O valor de \"%1\" (%2) está fora da faixa de -32768 a 32767.")},
    {MessageId::ResultNotReal, N_("O resultado de \"%1\" está fora da faixa dos números reais.")},
    {MessageId::ValueNotReal, N_("O valor de \"%1\" está fora da faixa dos números reais.")},
    {MessageId::ExposedSideEmpty, N_("\"%1\" está vazio: o pad exposto precisa dos dois lados.")},
    {MessageId::ExposedSideNotPositive, N_("\"%1\" deve ser maior que zero; deixe os dois lados vazios para não ter pad exposto.")},
    {MessageId::ExposedPadOnGrid, N_("O pad exposto é de fileiras de pinos (SOJ e QFP): uma grade de esferas não tem pad central.")},
    {MessageId::ExposedPadTurned, N_("O pad exposto só existe a 0 graus: a 45 graus as fileiras giram e o pad central não teria a mesma orientação.")},
    {MessageId::ErrnoNoent, N_("a pasta não existe")},
    {MessageId::ErrnoNotdir, N_("uma parte do caminho não é uma pasta")},
    {MessageId::ErrnoAcces, N_("permissão negada")},
    {MessageId::ErrnoIsdir, N_("o caminho é uma pasta")},
    {MessageId::ErrnoNospc, N_("não há espaço livre no disco")},
    {MessageId::ErrnoRofs, N_("o disco é somente leitura")},
    {MessageId::ErrnoNametoolong, N_("o nome é longo demais")},
    {MessageId::ErrnoIo, N_("erro de entrada e saída no disco")},
    {MessageId::ErrnoPipe, N_("a saída foi fechada")},
    {MessageId::ErrnoBadf, N_("a saída não está aberta")},
    {MessageId::ErrnoLoop, N_("há um laço de ligações simbólicas")},
    {MessageId::ErrnoNxio, N_("não há dispositivo ou programa do outro lado")},
    {MessageId::ErrnoTxtbsy, N_("o arquivo é um programa em execução")},
    {MessageId::ErrnoFbig, N_("o arquivo ficaria grande demais")},
    {MessageId::ErrnoAgain, N_("a saída não aceita dados agora")},
    {MessageId::ErrnoInval, N_("a saída não aceita esta gravação")},
    {MessageId::ErrnoBusy, N_("o arquivo está em uso pelo sistema")},
    {MessageId::ErrnoXdev, N_("o arquivo está em outro disco")},
    {MessageId::ErrnoMlink, N_("há ligações demais para o arquivo")},
    {MessageId::ErrnoNodev, N_("o dispositivo não existe")},
    {MessageId::ErrnoOpnotsupp, N_("o sistema de arquivos não permite esta operação")},
    {MessageId::ErrnoExist, N_("já existe")},
    {MessageId::ErrnoNotempty, N_("a pasta não está vazia")},
    {MessageId::ErrnoMfile, N_("há arquivos abertos demais")},
    {MessageId::ErrnoNomem, N_("não há memória suficiente")},
    {MessageId::ErrnoIntr, N_("a operação foi interrompida")},
    {MessageId::ErrnoStale, N_("o arquivo de rede não vale mais")},
    {MessageId::ErrnoTimedout, N_("o disco de rede não respondeu a tempo")},
    {MessageId::ErrnoFault, N_("endereço de memória inválido")},
    {MessageId::ErrnoSpipe, N_("a saída não permite voltar atrás")},
    {MessageId::ErrnoOverflow, N_("o arquivo é grande demais para ser lido")},
    {MessageId::ErrnoNolck, N_("não há travas de arquivo disponíveis")},
    {MessageId::ErrnoDeadlk, N_("a trava do arquivo travaria o programa")},
    {MessageId::ErrnoNomedium, N_("não há mídia no dispositivo")},
    {MessageId::ErrnoNotconn, N_("a conexão foi recusada ou perdida")},
    {MessageId::ErrnoNoexec, N_("o arquivo não é um programa")},
    {MessageId::ErrnoNosys, N_("o sistema não oferece esta operação")},
    {MessageId::ErrnoRange, N_("um valor está fora do alcance do sistema")},
    {MessageId::ErrnoRemoteio, N_("erro de entrada e saída no disco remoto")},
    {MessageId::ErrnoOther, N_("erro do sistema número %1")},
    {MessageId::CannotWriteTo, N_("Não foi possível gravar na %1: %2.")},
    {MessageId::StandardOutput, N_("saída padrão")},
    {MessageId::PartlyWritten, N_("%1 Já gravado: %2. Não gravado: %3.")},
    {MessageId::CannotCreateFile, N_("Não foi possível criar o arquivo \"%1\": %2.")},
    {MessageId::CannotWriteFile, N_("Não foi possível gravar o arquivo \"%1\": %2.")},
    {MessageId::NoOutputFile, N_("Nenhum arquivo de saída foi indicado.")},
    {MessageId::FileNotOpen, N_("O arquivo \"%1\" não foi aberto para gravação.")},
    {MessageId::PathEndsInSlash, N_("o caminho termina em \"/\", mas não é uma pasta")},
    {MessageId::ForeignSymlink, N_("a ligação simbólica é de outro usuário, numa pasta compartilhada; o sistema não a seguiria")},
    {MessageId::BlockDevice, N_("não é um arquivo comum, é um dispositivo de blocos")},
    {MessageId::Socket, N_("o caminho é um socket, não um arquivo")},
    {MessageId::FifoWithoutReader, N_("nenhum programa está lendo o FIFO")},
    {MessageId::NotRegularFile, N_("não é um arquivo comum")},
    {MessageId::SystemSetting, N_("não é um arquivo comum, é uma configuração do sistema")},
    {MessageId::SystemFolder, N_("a pasta é do sistema, não de arquivos comuns")},
    {MessageId::RenameNotConfirmed, N_("o arquivo foi substituído, mas o disco não confirmou a gravação (erro de entrada e saída)")},
    {MessageId::InPlaceMaybeIncomplete, N_("%1 (o arquivo, gravado no lugar, pode ter ficado incompleto)")},
    {MessageId::CurlyQuoted, N_("“%1”")},
    {MessageId::FieldFault, N_("%1: %2")},
    {MessageId::TheMinimum, N_("o mínimo")},
    {MessageId::TheMaximum, N_("o máximo")},
    {MessageId::TheValue, N_("o valor")},
    {MessageId::NotFinite, N_("%1 não é um número finito.")},
    {MessageId::NotAboveZero, N_("%1 deve ser maior que zero (%2).")},
    {MessageId::TooLargeForPart, N_("%1 é grande demais para um componente.")},
    {MessageId::MinimumAboveMaximum, N_("o mínimo (%1) é maior que o máximo (%2).")},
    {MessageId::ToleranceNegative, N_("não pode ser negativa (%1).")},
    {MessageId::ValueTooLarge, N_("o valor é grande demais.")},
    {MessageId::ExposedPadBothSides, N_("indique os dois lados do pad exposto.")},
    {MessageId::InnerSpanTooWide, N_("o máximo (%1) não é menor que o máximo da largura total L: os terminais não teriam comprimento.")},
    {MessageId::TerminalTooLongForBody, N_("o máximo (%1) é longo demais para o corpo D/E: D/E mínimo − 2 × T máximo = %2 não deixa espaço entre as fileiras.")},
    {MessageId::TerminalTooLongForSpan, N_("o máximo (%1) é longo demais para a largura total L: L mínimo − 2 × T máximo = %2 não deixa espaço entre as fileiras.")},
    {MessageId::PullbackMissing, N_("falta o valor, que os terminais recuados precisam.")},
    {MessageId::PullbackLeavesNoBody, N_("o recuo (%1) não deixa corpo: %2 mínimo − 2 × D = %3.")},
    {MessageId::InnerGapNotPositive, N_("o resultado (%1) não é positivo: as ilhas das fileiras opostas se tocariam. Confira a largura total L e o comprimento do terminal T.")},
    {MessageId::LandLengthNotPositive, N_("o resultado (%1) não é positivo. Confira a largura total L e o comprimento do terminal T.")},
    {MessageId::LandWidthNotPositive, N_("a largura da ilha X resultante (%1) não é positiva.")},
    {MessageId::LandWiderThanPitch, N_("a largura da ilha X resultante (%1) não cabe no passo (%2): ilhas vizinhas se tocariam.")},
    {MessageId::BallNotInTable, N_("%1 não está na tabela de %2 (%3 mm).")},
    {MessageId::PitchNotAboveBallLand, N_("%1 não é maior que a ilha da esfera (%2): ilhas vizinhas se tocariam.")},
    {MessageId::NoFilletTable, N_("Nenhuma tabela de filetes serve para este passo.")},
    {MessageId::ValueMissing, N_("falta o valor.")},
    {MessageId::NumberTooLarge, N_("%1 é grande demais.")},
    {MessageId::DecimalComma, N_("%1 não é um número; use o ponto como separador decimal.")},
    {MessageId::NotANumber, N_("%1 não é um número.")},
    {MessageId::NotASpan, N_("%1 não está na forma MÍN:MÁX (por exemplo 15.8:16.2).")},
    {MessageId::ClearanceNote, N_("as pontas internas das ilhas foram afastadas para manter o vão mínimo até o pad exposto: vão interno G = %1.")},
    {MessageId::KicadPadNotPositive, N_("O KiCad não aceita pads de tamanho zero ou negativo: \"%1\" vale %2. Corrija a entrada para exportar.")},
    {MessageId::BeyondKicadRange, N_("O footprint se estenderia por mais de %1 mm a partir do centro, além do que o KiCad representa. Reduza o passo, a dimensão ou o número de pinos.")},
    {MessageId::LengthMil, N_("%1 mil")},
    {MessageId::ExposedVanishesInTango, N_("%1 fica com tamanho zero no arquivo Tango, que guarda mils inteiros: cada lado do pad exposto precisa ter %2 ou mais.")},
    {MessageId::ExposedVanishesInKicad, N_("%1 fica com tamanho zero no footprint KiCad, que guarda nanômetros inteiros: cada lado do pad exposto precisa ter meio nanômetro ou mais.")},
    {MessageId::NameMissing, N_("O footprint precisa de um nome.")},
    {MessageId::NameNotUtf8, N_("O nome do footprint não é UTF-8 válido, e o KiCad recusaria a biblioteca inteira. Sugestão: \"%1\".")},
    {MessageId::NameWithForbiddenCharacters, N_("O nome do footprint \"%1\" tem caracteres que a biblioteca do KiCad não aceita (só A-Z a-z 0-9 _ - . , +). Sugestão: \"%2\".")},
    {MessageId::ValueBeyondKicad, N_("Um valor do footprint (%1 mm) não cabe no formato do KiCad.")},
    {MessageId::KicadNameMissing, N_("O footprint precisa de um nome: o KiCad exige que ele seja o nome do arquivo sem a extensão .kicad_mod.")},
    {MessageId::ControlCharacter, N_("%1 \"%2\" tem um caractere de controle, que o arquivo do KiCad não guarda.")},
    {MessageId::TheDatasheet, N_("O datasheet")},
    {MessageId::TheModelPath, N_("O caminho do modelo 3D")},
    {MessageId::LeadsThickerThanPart, N_("A espessura dos terminais (%1) não cabe na altura do componente (%2).")},
    {MessageId::GullWingLeadsInside, N_("Os terminais em asa de gaivota precisam sair do corpo: a largura total L (%1) não passa do corpo (%2) por duas espessuras de terminal.")},
    {MessageId::JLeadsInside, N_("Os terminais em J precisam sair do corpo: a largura total L (%1) não passa do corpo (%2) por duas espessuras de terminal.")},
    {MessageId::StandoffAboveBall, N_("O afastamento A1 (%1) passa do diâmetro da esfera (%2): as esferas não tocariam a placa.")},
    {MessageId::StandoffAboveHeight, N_("O afastamento A1 (%1) precisa ficar abaixo da altura A (%2).")},
    {MessageId::LeadsDoNotFit, N_("Os terminais não cabem no corpo: com o recuo e o corpo dados, o comprimento do terminal fica em %1.")},
    {MessageId::ReadFault, N_("Linha %1, coluna %2: esperado %3, encontrado %4.")},
    {MessageId::EndOfLine, N_("o fim da linha")},
    {MessageId::Whole16Bits, N_("%1 inteiro de 16 bits")},
    {MessageId::EndedByQuote, N_("%1 terminado por aspas")},
    {MessageId::PadNameUpTo, N_("um nome de pad de até %1 caracteres")},
    {MessageId::HeaderLine, N_("a linha de cabeçalho \"%1\"")},
    {MessageId::ThePadName, N_("o nome do pad")},
    {MessageId::TheCentreX, N_("a coordenada x do centro")},
    {MessageId::TheCentreY, N_("a coordenada y do centro")},
    {MessageId::TheSize, N_("o tamanho")},
    {MessageId::TheSizeX, N_("o tamanho em x")},
    {MessageId::TheSizeY, N_("o tamanho em y")},
    {MessageId::TheX1, N_("a coordenada x1")},
    {MessageId::TheY1, N_("a coordenada y1")},
    {MessageId::TheX2, N_("a coordenada x2")},
    {MessageId::TheY2, N_("a coordenada y2")},
    {MessageId::TheWidth, N_("a largura")},
    {MessageId::TheLayer, N_("a camada")},
    {MessageId::TheLayer8, N_("a camada 8")},
    {MessageId::TheX, N_("a coordenada x")},
    {MessageId::TheY, N_("a coordenada y")},
    {MessageId::TheLabel, N_("o rótulo")},
    {MessageId::ACoordinate, N_("uma coordenada")},
    {MessageId::TheNumber0, N_("o número 0")},
    {MessageId::PinOrGridName, N_("um número de pino ou um nome de grade como \"A1\"")},
    {MessageId::EqualRoundSizes, N_("dois tamanhos iguais num pad redondo")},
    {MessageId::QuotedPinNumber, N_("um número de pino entre aspas")},
    {MessageId::CopperOrMaskLayer, N_("a camada 0 (cobre) ou 10 (máscara)")},
    {MessageId::RefdesOrType, N_("o rótulo \".REFDES\" ou \".TYPE\"")},
    {MessageId::CrLfAtEnd, N_("CR LF no fim da linha")},
    {MessageId::RecordKind, N_("um registro PAD SQ, PAD EL, LINE, LINE 12, LINE 10 8, ARC ou TEXT")},
    {MessageId::NothingToPrint, N_("O footprint não tem pads nem linhas: não há o que imprimir.")},
    {MessageId::TooLargeForPaper, N_("O footprint mede %1 × %2 mm e não cabe na folha %3 (%4 × %5 mm), onde sobram %6 × %7 mm acima do bloco de título. A impressão 1:1 nunca é reduzida.")},
    {MessageId::Sentence, N_("%1.")},
    {MessageId::PadPair, N_("pads %1 e %2")},
    {MessageId::AtLeast, N_("pelo menos %1")},
    {MessageId::PairTouches, N_(", que se tocam")},
    {MessageId::PadsOverlapBy, N_(", sobrepostos em %1")},
    {MessageId::OpeningsOverlapBy, N_(", sobrepostas em %1")},
    {MessageId::ShortOne, NP_("%1 par de pads se toca ou se sobrepõe (curto); %2%3", "%1 pares de pads se tocam ou se sobrepõem (curto); o pior: %2%3")},
    {MessageId::ShortMany, "%1 pares de pads se tocam ou se sobrepõem (curto); o pior: %2%3"},
    {MessageId::MaskMergedOne, NP_("%1 par de aberturas da máscara de solda se funde (sem ponte de máscara entre elas); %2%3", "%1 pares de aberturas da máscara de solda se fundem (sem ponte de máscara entre elas); o pior: %2%3")},
    {MessageId::MaskMergedMany, "%1 pares de aberturas da máscara de solda se fundem (sem ponte de máscara entre elas); o pior: %2%3"},
    {MessageId::ClearanceOne, NP_("%1 par de pads a menos de %2: %3, %4", "%1 pares de pads a menos de %2; o menor: %3, %4")},
    {MessageId::ClearanceMany, "%1 pares de pads a menos de %2; o menor: %3, %4"},
    {MessageId::MaskWebOne, NP_("%1 par de aberturas da máscara de solda a menos de %2 (ponte de máscara estreita): %3, %4", "%1 pares de aberturas da máscara de solda a menos de %2 (ponte de máscara estreita); a menor: %3, %4")},
    {MessageId::MaskWebMany, "%1 pares de aberturas da máscara de solda a menos de %2 (ponte de máscara estreita); a menor: %3, %4"},
    {MessageId::BadPadSizeOne, NP_("%1 pad de tamanho zero ou negativo; pad %2, %3.", "%1 pads de tamanho zero ou negativo; o menor: pad %2, %3.")},
    {MessageId::BadPadSizeMany, "%1 pads de tamanho zero ou negativo; o menor: pad %2, %3."},
    {MessageId::NoPads, N_("O footprint não tem nenhum pad.")},
    {MessageId::NumberMissing, NP_("falta o número %1", "faltam os números %1")},
    {MessageId::NumbersMissing, "faltam os números %1"},
    {MessageId::NumberRepeated, NP_("o número %1 se repete", "os números %1 se repetem")},
    {MessageId::NumbersRepeated, "os números %1 se repetem"},
    {MessageId::NumberingFaults, N_("A numeração dos pads de 1 a %1 tem falhas: %2.")},
    {MessageId::TwoItems, N_("%1 e %2")},
    {MessageId::AndMore, N_("mais %1")},
    {MessageId::EntryEmpty, N_("%1 está vazio e foi lido como 0.")},
    {MessageId::EntryNotANumber, N_("%1: \"%2\" não começa com um número e foi lido como 0.")},
    {MessageId::EntryTextIgnored, N_("%1: \"%2\" foi lido como %3; o texto \"%4\" depois do número foi ignorado.")},
    {MessageId::EntryRounded, N_("%1: %2 foi arredondado para %3.")},
    {MessageId::AndInUnit, N_("%1 (%2)")},
    {MessageId::EntryWrittenMore, N_("%1: %2 foi escrito como %3, %4 % a mais (arredondamento para milésimos de polegada inteiros).")},
    {MessageId::EntryWrittenLess, N_("%1: %2 foi escrito como %3, %4 % a menos (arredondamento para milésimos de polegada inteiros).")},
    {MessageId::NegativeGridPitch, N_("%1 negativo: a grade sai espelhada e a bola A1 muda de canto.")},
    {MessageId::NegativeDimensionA, N_("%1 negativa: as fileiras trocam de lado e a ordem dos pinos muda.")},
    {MessageId::NegativePitch, N_("%1 negativo: cada fileira é percorrida ao contrário e a ordem dos pinos muda.")},
    {MessageId::OnePad, NP_("%1 pad", "%1 pads")},
    {MessageId::ManyPads, "%1 pads"},
    {MessageId::OneLine, NP_("%1 linha", "%1 linhas")},
    {MessageId::ManyLines, "%1 linhas"},
    {MessageId::OneLabel, NP_("%1 rótulo", "%1 rótulos")},
    {MessageId::ManyLabels, "%1 rótulos"},
    {MessageId::FirstOffBoard, N_("%1 (o primeiro é %2)")},
    {MessageId::ThePinOneMarker, N_("o marcador do pino 1")},
    {MessageId::OffBoard, N_("Partes do footprint ficam fora da placa de %1 × %1 mils: %2.")},
    {MessageId::RowsUncentred, N_("%1 %2 não é múltiplo de %3 fileiras: cada fileira tem %4 pinos (%5 ao todo) e não fica centrada.")},
    {MessageId::NeighbourSteps, N_("os centros vizinhos ficam a %1 e %2; ")},
    {MessageId::PitchOnWholeMils, N_("%1: %2 fica em mils inteiros no arquivo Tango: %3a fileira vai de %4 do primeiro ao último pad, contra %5 de (%6 - 1) x C.")},
    {MessageId::ListItem, N_("%1, %2")},
    {MessageId::PasteCoverage, N_("A pasta de solda do pad exposto %1 cobre %2 % dele, em %3.")},
    {MessageId::OneAperture, NP_("%1 abertura", "%1 aberturas")},
    {MessageId::ManyApertures, "%1 aberturas"},
    {MessageId::BodyEstimated, N_("corpo estimado em %1 x %2 a partir dos pads; informe o corpo do datasheet para o desenho e o nome exatos")},
    {MessageId::BodyWiderThanRows, N_("o corpo (%1 de largura) não cabe entre as fileiras, cujos pads vão de uma ponta à outra em %2")},
    {MessageId::ExposedPadBeyondCourtyard, N_("o pad exposto %1 (%2 x %3) passa %4 além do courtyard que os terminais sozinhos teriam")},
    {MessageId::SilkNearCopper, N_("a serigrafia chega a %1 do cobre, menos que os 0.2 mm que a biblioteca do KiCad pede")},
    {MessageId::RoundingOnly, N_("%1 (só no arquivo Tango, pelo arredondamento para mils inteiros).")},
    {MessageId::CornerPadsShortened, N_("%1 pads dos cantos foram encurtados na ponta interna para manter %2 mm entre as fileiras vizinhas.")},
    {MessageId::CannotMakeLibraryFolder, N_("Não foi possível criar a pasta da biblioteca \"%1\": %2.")},
    {MessageId::LinkToNoFolder, N_("é uma ligação simbólica que não leva a uma pasta")},
    {MessageId::FileOfThatName, N_("já existe um arquivo com este nome")},
    {MessageId::BothToStandardOutput, N_("%1 e %2 iriam ambos para a saída padrão.")},
    {MessageId::BothToOneFile, N_("%1 e %2 seriam gravados no mesmo arquivo (\"%3\" e \"%4\"); um apagaria o outro.")},
    {MessageId::FamilyFootprintPending, N_("O footprint da família %1 ainda não é feito nesta versão.")},
    {MessageId::TwoTerminalPinCount, N_("--n não vale para %1: a peça tem sempre dois terminais.")},
    {MessageId::SotPinCount, N_("--n em sot deve ser 3, 5 ou 6, não %1.")},
    {MessageId::TabLeadCount, N_("--n em tab é o número de posições de terminais do quadro, de 2 a 16, não %1.")},
    {MessageId::OptionOfFamilies, N_("%1 é de %2, não de %3.")},
    {MessageId::ChipSizeCode, N_("--size e --size-metric levam o código do tamanho, de 4 ou 5 algarismos (como 0603 ou 1608), não %1.")},
    {MessageId::LandSizeText, N_("%1 deve ser COMPRIMENTOxLARGURA, dois comprimentos maiores que zero (como 2.2x1.2), não %2.")},
    {MessageId::PositiveLengthText, N_("%1 deve ser um comprimento maior que zero, não %2.")},
    {MessageId::LeadPositionsText, N_("--cut-leads deve ser uma lista de posições de terminais separadas por vírgula, de 1 para cima (como 2), não %1.")},
    {MessageId::PinNumberText, N_("--tab-pin deve ser um número de pino de 1 para cima, não %1.")},
    {MessageId::ModelLandBelowMil, N_("O pad %1 (%2 x %3 mm) fica com tamanho zero no arquivo Tango, que guarda mils inteiros.")},
    {MessageId::TabLandsMeet, N_("as ilhas dos terminais e a da aba se sobrepõem: entre elas ficariam %1.")},
    {MessageId::CutOutsideFrame, N_("a posição %1 não existe entre os %2 terminais da moldura.")},
    {MessageId::EveryLeadCut, N_("não sobra nenhum dos %1 terminais da moldura.")},
    {MessageId::RecommendedLandsIncomplete, N_("O padrão recomendado do datasheet precisa das três medidas: a ilha dos terminais, a da aba e o comprimento Z; falta: %1.")},
    {MessageId::TabFiguresMissing, N_("Sem o padrão recomendado do datasheet, a aba precisa do seu comprimento e da sua largura; falta: %1.")},
    {MessageId::ChipSizeUnknown, N_("--size %1 não é um tamanho de chip conhecido; os tamanhos são %2.")},
    {MessageId::ChipMetricSizeUnknown, N_("--size-metric %1 não é um tamanho de chip conhecido; os tamanhos métricos são %2.")},
    {MessageId::ChipSizesDisagree, N_("--size %1 é %2 no código métrico, não %3 como diz --size-metric.")},
    {MessageId::ChipSizeHasNoFigure, N_("a tabela não tem este valor para o tamanho %1; informe-o com %2.")},
    {MessageId::ChipFigureMissing, N_("falta o valor: informe-o com %1 ou indique um tamanho padrão com --size.")},
    {MessageId::MoldedFigureMissing, N_("falta o valor do datasheet: informe-o com %1.")},
}};
// clang-format on

constexpr bool inOrder()
{
    // Compares each row's id with its index. A row missing from the middle moves the later ones up
    // by one place, and the first of them fails. A row missing at the end fails as well: the
    // array's length comes from Count, not from the rows written, so the unfilled last element has
    // a zero id, which is Verbatim, and that does not match its index.
    for (std::size_t i = 0; i < kMessageTexts.size(); ++i)
        if (std::size_t(kMessageTexts[i].id) != i)
            return false;
    // Reached only when the ids run 0, 1, 2 and so on without a gap. Together with the array's
    // length of Count, that means each identifier below Count has exactly one row.
    return true;
}
// The lookups below trust an identifier's number as a row number, so a disagreement between enum
// and table has to stop the build. Otherwise a message would appear with another one's words: with
// the LengthMils and LengthMm rows swapped, a length in millimetres would be shown as mils, with
// nothing failing at run time.
static_assert(inOrder(), "kMessageTexts lists every MessageId once, in order");

// Checks the adjacency that singularOf and pluralOf depend on. For each row that has a plural,
// there must be a next row and its text must equal that plural letter for letter. OneWarning in
// row 2 carries "%1 avisos", so row 3, ManyWarnings, must hold "%1 avisos" as its text. Rows
// without a plural are passed over.
constexpr bool pluralsFollowTheirSingulars()
{
    // The test for the last row comes before the comparison because the comparison reads row i +
    // 1, which does not exist there. The plural is wrapped in a string_view so that != compares
    // characters; between two plain const char pointers it would compare addresses, which says
    // nothing about whether two literals have the same wording.
    for (std::size_t i = 0; i < kMessageTexts.size(); ++i)
        if (kMessageTexts[i].plural != nullptr
            && (i + 1 == kMessageTexts.size()
                || std::string_view(kMessageTexts[i].plural) != kMessageTexts[i + 1].text))
            return false;
    // Only the wording has been compared, which is what keeps the two copies of a plural equal:
    // correcting a word in the NP_ pair but not in the row below it, or the other way round, makes
    // the function return false.
    return true;
}
// text() takes the plural it gives the catalogue from the next row's text, while xgettext extracts
// the one written inside NP_. If the two could differ, the words shown when no translation is
// found would not be the ones translators were given. A row inserted between the halves of a pair
// is caught here too, even when the enum has the same insertion and inOrder is satisfied.
static_assert(pluralsFollowTheirSingulars(), "a counted pair's plural is the next row's text");

} // namespace

// Finds the pattern by indexing, with no search. The view points at a string literal, so it stays
// valid for the whole run and its data() ends in a NUL. An identifier outside the table gives an
// empty view whose data() is null, so a caller that needs a C string has to test for empty first,
// as text() does before it looks the pattern up.
std::string_view messageTemplate(MessageId id)
{
    // The enum's underlying type is an unsigned 16-bit integer, so the index cannot be negative
    // and a single upper bound is enough.
    const auto i = std::size_t(id);
    // The last real message has index Count - 1. Count itself equals the table's size, fails the
    // test and gets the empty view, as does a larger number cast to MessageId.
    return i < kMessageTexts.size() ? kMessageTexts[i].text : std::string_view();
}

// Takes either half of a counted pair to its singular, and a plain message to nothing. ShortOne
// has a plural and returns itself. ShortMany has none, but the row before it does, so the answer
// is ShortOne. NoPads has none and neither does the row before it, BadPadSizeMany, so there is no
// answer. Thanks to this, text() reaches the same pair whichever form counted() chose.
std::optional<MessageId> singularOf(MessageId id)
{
    const auto i = std::size_t(id);
    // Keeps Count and larger cast values from indexing past the table. pluralOf has no bound of
    // its own and relies on this one.
    if (i >= kMessageTexts.size())
        return std::nullopt;
    // A row that carries a plural is the singular half, so the identifier is its own answer. Pairs
    // that stand back to back do not get mixed up: MaskMergedOne is answered here, and the row
    // above it, ShortMany, carries no plural that could claim it.
    if (kMessageTexts[i].plural)
        return id;
    // A plural row stands directly after its singular, so one step back is enough: NumbersMissing
    // finds NumberMissing. The test of i comes first because row 0 has no row before it, and i - 1
    // on an unsigned zero would wrap round to the largest index.
    if (i > 0 && kMessageTexts[i - 1].plural)
        return kMessageTexts[i - 1].id;
    // The identifier belongs to no pair. text() then falls back to the ordinary lookup of a single
    // msgid, even if the message carries a count.
    return std::nullopt;
}

// Takes either half of a counted pair to its plural by way of the singular, so OnePad and ManyPads
// both give ManyPads. Going through singularOf first matters: adding one to the identifier as
// given would be right for OnePad, but would take ManyPads on to OneLine, the start of the next
// pair.
std::optional<MessageId> pluralOf(MessageId id)
{
    const auto one = singularOf(id);
    // Covers plain messages and identifiers outside the table alike. It has to come before the
    // addition, since reading an empty optional with * is undefined.
    if (!one)
        return std::nullopt;
    // The plural is the next enumerator because the table follows the enum's order and each plural
    // follows its singular: OneWarning is 2, so the result is 3, ManyWarnings. The sum stays
    // inside the table, as pluralsFollowTheirSingulars rejects a singular in the last row. Moving
    // the halves of a pair apart would need a different rule here and in singularOf.
    return MessageId(std::size_t(*one) + 1);
}

} // namespace ferrolay
