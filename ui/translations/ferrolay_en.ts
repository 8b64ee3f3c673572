<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Dialogs</name>
    <message>
        <source>Pasta</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Arquivo %1</source>
        <translation>%1 File</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Tamanho</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Modificado em</source>
        <translation>Date Modified</translation>
    </message>
    <message>
        <source>Arquivo de Saída Formato .PCB</source>
        <translation>Output File in .PCB Format</translation>
    </message>
    <message>
        <source>Formato Tango-PCB  (*.pcb)</source>
        <translation>Tango-PCB Format  (*.pcb)</translation>
    </message>
    <message>
        <source>Bloco Tango-PCB  (*.blk)</source>
        <translation>Tango-PCB Block  (*.blk)</translation>
    </message>
    <message>
        <source>Exporta Footprint para o KiCad</source>
        <translation>Export Footprint to KiCad</translation>
    </message>
    <message>
        <source>Footprint KiCad (*.kicad_mod)</source>
        <translation>KiCad footprint (*.kicad_mod)</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; já existe. Deseja substituí-lo?</source>
        <translation>The file &quot;%1&quot; already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>PrintDialog</name>
    <message>
        <source>A impressora %1 não pôde ser aberta.</source>
        <translation>The printer %1 could not be opened.</translation>
    </message>
    <message>
        <source>A impressão em %1 falhou.</source>
        <translation>Printing on %1 failed.</translation>
    </message>
    <message>
        <source>A página 1:1 não foi impressa.

%1</source>
        <translation>The 1:1 page was not printed.

%1</translation>
    </message>
    <message>
        <source>Nenhum arquivo PDF foi escolhido.</source>
        <translation>No PDF file was chosen.</translation>
    </message>
    <message>
        <source>Página 1:1 gravada em %1.</source>
        <translation>1:1 page written to %1.</translation>
    </message>
    <message>
        <source>Página 1:1 enviada para a impressora %1.</source>
        <translation>1:1 page sent to the printer %1.</translation>
    </message>
    <message>
        <source>Imprime 1:1</source>
        <translation>Print 1:1</translation>
    </message>
</context>
<context>
    <name>ferrolay::ui::FrmAbout</name>
    <message>
        <source>Este programa cria padrões de &quot;pads&quot; para componentes SMD, com a finalidade de auxiliar a criação de &quot;patterns&quot; no Tango PCB (DOS). Após geração, o arquivo .PCB gerado deve ser aberto e editado no Tango PCB, para posicionar os strings de .REFDES e .TYPE e desenhar o contorno. Ao final,  o componente  deve ser salvo em uma biblioteca.           IMPORTANTE!! - Confira atentamente as dimensões do componente e dos &quot;pads&quot;.</source>
        <translation>This program makes &quot;pad&quot; patterns for SMD parts, to help create &quot;patterns&quot; in Tango PCB (DOS). Once generated, the .PCB file must be opened and edited in Tango PCB to place the .REFDES and .TYPE strings and draw the outline. Finally, the part must be saved in a library.           IMPORTANT!! - Check the dimensions of the part and of the &quot;pads&quot; carefully.</translation>
    </message>
    <message>
        <source>Sobre  Ferrolay</source>
        <translation>About  Ferrolay</translation>
    </message>
    <message>
        <source>Ver. %1</source>
        <translation>Ver. %1</translation>
    </message>
    <message>
        <source>Cuidado.... </source>
        <translation>Caution.... </translation>
    </message>
</context>
<context>
    <name>ferrolay::ui::FrmMain</name>
    <message>
        <source>Ferrolay     © os autores do Ferrolay</source>
        <translation>Ferrolay     © the Ferrolay authors</translation>
    </message>
    <message>
        <source>Dimensões:</source>
        <translation>Dimensions:</translation>
    </message>
    <message>
        <source>milésimos de polegada</source>
        <translation>thousandths of an inch</translation>
    </message>
    <message>
        <source>milímetros</source>
        <translation>millimetres</translation>
    </message>
    <message>
        <source>Orientação: </source>
        <translation>Orientation: </translation>
    </message>
    <message>
        <source>0 graus</source>
        <translation>0°</translation>
    </message>
    <message>
        <source>Alinhamento ortogonal </source>
        <translation>Orthogonal alignment </translation>
    </message>
    <message>
        <source>45 graus</source>
        <translation>45°</translation>
    </message>
    <message>
        <source>alinhamento a 45 graus</source>
        <translation>alignment at 45 degrees</translation>
    </message>
    <message>
        <source>Formato:</source>
        <translation>Package:</translation>
    </message>
    <message>
        <source>Quad Flat Package</source>
        <translation>Quad Flat Package</translation>
    </message>
    <message>
        <source>Small Outline</source>
        <translation>Small Outline</translation>
    </message>
    <message>
        <source>Ball Grid Array, Pin Grid Array</source>
        <translation>Ball Grid Array, Pin Grid Array</translation>
    </message>
    <message>
        <source>Ball Grid Array, Pin Grid Array em &quot;X&quot;</source>
        <translation>Ball Grid Array, Pin Grid Array in an &quot;X&quot;</translation>
    </message>
    <message>
        <source>Pad exposto</source>
        <translation>Exposed pad</translation>
    </message>
    <message>
        <source>Pad central (térmico) de QFN, DFN e SON, a 0 graus: W através das fileiras e L ao longo delas (x e y no QFP). Vazio: sem pad exposto.</source>
        <translation>Centre (thermal) pad of QFN, DFN and SON, at 0 degrees: W across the rows and L along them (x and y on a QFP). Empty: no exposed pad.</translation>
    </message>
    <message>
        <source>Cria Arquivo  .PCB</source>
        <translation>Create  .PCB File</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>&amp;Arquivo</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Gera Arquivo .PCB</source>
        <translation>&amp;Generate .PCB File</translation>
    </message>
    <message>
        <source>Exporta para &amp;KiCad...</source>
        <translation>Export to &amp;KiCad...</translation>
    </message>
    <message>
        <source>&amp;Visualizar...</source>
        <translation>Pre&amp;view...</translation>
    </message>
    <message>
        <source>&amp;Imprime 1:1...</source>
        <translation>&amp;Print 1:1...</translation>
    </message>
    <message>
        <source>&amp;Calculadora IPC-7351...</source>
        <translation>IPC-7351 &amp;Calculator...</translation>
    </message>
    <message>
        <source>Sai&amp;r</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>A&amp;juda</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Ajuda...</source>
        <translation>&amp;Manual...</translation>
    </message>
    <message>
        <source>&amp;Sobre...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>%1, em %2</source>
        <translation>%1, in %2</translation>
    </message>
    <message>
        <source>Nx: número de colunas da grade</source>
        <translation>Nx: number of columns of the grid</translation>
    </message>
    <message>
        <source>Número total de pinos do componente</source>
        <translation>Total number of pins of the part</translation>
    </message>
    <message>
        <source>Ny: número de linhas da grade</source>
        <translation>Ny: number of rows of the grid</translation>
    </message>
    <message>
        <source>A: distância entre os centros de fileiras opostas</source>
        <translation>A: distance between the centres of opposite rows</translation>
    </message>
    <message>
        <source>B: comprimento de um pad, na direção perpendicular à fileira</source>
        <translation>B: length of a pad, across its row</translation>
    </message>
    <message>
        <source>C: distância entre os centros de bolas vizinhas</source>
        <translation>C: distance between the centres of neighbouring balls</translation>
    </message>
    <message>
        <source>C: distância entre os centros de pinos vizinhos</source>
        <translation>C: distance between the centres of neighbouring pins</translation>
    </message>
    <message>
        <source>D: diâmetro do pad de cada bola</source>
        <translation>D: diameter of the pad of each ball</translation>
    </message>
    <message>
        <source>D: largura de um pad, ao longo da fileira</source>
        <translation>D: width of a pad, along its row</translation>
    </message>
    <message>
        <source>Swell: quanto a máscara de solda excede o cobre de cada lado</source>
        <translation>Swell: how far the solder mask exceeds the copper on each side</translation>
    </message>
    <message>
        <source>O arquivo %1 não foi gerado.

%2</source>
        <translation>The file %1 was not generated.

%2</translation>
    </message>
    <message>
        <source>Arquivo %1 Gerado com Sucesso.</source>
        <translation>File %1 Generated Successfully.</translation>
    </message>
    <message>
        <source>

Avisos:
</source>
        <translation>

Warnings:
</translation>
    </message>
    <message>
        <source>O corpo &quot;%1&quot; deve ser LARGURAxCOMPRIMENTO, como 14x14.</source>
        <translation>The body &quot;%1&quot; must be WIDTHxLENGTH, such as 14x14.</translation>
    </message>
    <message>
        <source>A altura do modelo 3D &quot;%1&quot; deve ser MIN:MAX ou um valor maior que zero.</source>
        <translation>The 3D model&apos;s height &quot;%1&quot; must be MIN:MAX or a value above zero.</translation>
    </message>
    <message>
        <source>O afastamento do modelo 3D &quot;%1&quot; deve ser MIN:MAX ou um valor de 0 para cima.</source>
        <translation>The 3D model&apos;s standoff &quot;%1&quot; must be MIN:MAX or a value from 0 up.</translation>
    </message>
    <message>
        <source>
Modelo 3D: %1 e %2.</source>
        <translation>
3D model: %1 and %2.</translation>
    </message>
    <message>
        <source>O arquivo não seria gerado</source>
        <translation>The file would not be generated</translation>
    </message>
    <message>
        <source>Sem avisos</source>
        <translation>No warnings</translation>
    </message>
    <message>
        <source>&amp;Idioma / Language</source>
        <translation>Idioma / &amp;Language</translation>
    </message>
    <message>
        <source>Do &amp;sistema / System</source>
        <translation>&amp;System / do sistema</translation>
    </message>
    <message>
        <source>O idioma escolhido vale a partir da próxima vez que o Ferrolay for aberto.
The language chosen applies from the next time Ferrolay starts.</source>
        <translation>The language chosen applies from the next time Ferrolay starts.
O idioma escolhido vale a partir da próxima vez que o Ferrolay for aberto.</translation>
    </message>
    <message>
        <source>Outros</source>
        <translation>Others</translation>
    </message>
    <message>
        <source>Chips, moldados, SOT-23 e encapsulamentos com aba</source>
        <translation>Chips, molded parts, SOT-23 and tab packages</translation>
    </message>
    <message>
        <source>Peça</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>A peça, como o nome da biblioteca do KiCad a leva (R, C, L...)</source>
        <translation>The part, as the KiCad library name carries it (R, C, L...)</translation>
    </message>
    <message>
        <source>da família</source>
        <translation>the family&apos;s</translation>
    </message>
    <message>
        <source>O modelo 3D ainda não é feito para %1.</source>
        <translation>The 3D model is not made for %1 yet.</translation>
    </message>
    <message>
        <source>Terminal  T</source>
        <translation>Terminal  T</translation>
    </message>
    <message>
        <source>T: parte do terminal que assenta na ilha, MIN:MAX</source>
        <translation>T: the part of the terminal that sits on the land, MIN:MAX</translation>
    </message>
    <message>
        <source>Vão  S</source>
        <translation>Gap  S</translation>
    </message>
    <message>
        <source>S: vão entre os terminais, MIN:MAX; quando dado, vale no lugar de T</source>
        <translation>S: gap between the terminals, MIN:MAX; when given, it takes the place of T</translation>
    </message>
    <message>
        <source>Comprimento  L</source>
        <translation>Length  L</translation>
    </message>
    <message>
        <source>L: de ponta a ponta dos terminais, MIN:MAX</source>
        <translation>L: from terminal end to terminal end, MIN:MAX</translation>
    </message>
    <message>
        <source>Passo  C</source>
        <translation>Pitch  C</translation>
    </message>
    <message>
        <source>C: distância entre os centros de terminais vizinhos</source>
        <translation>C: distance between the centres of neighbouring terminals</translation>
    </message>
    <message>
        <source>Largura  W</source>
        <translation>Width  W</translation>
    </message>
    <message>
        <source>W: largura de um terminal, MIN:MAX</source>
        <translation>W: width of one terminal, MIN:MAX</translation>
    </message>
    <message>
        <source>Chip (R, C, L)</source>
        <translation>Chip (R, C, L)</translation>
    </message>
    <message>
        <source>Resistores, capacitores e indutores de dois terminais (0201 a 2512)</source>
        <translation>Two-terminal resistors, capacitors and inductors (0201 to 2512)</translation>
    </message>
    <message>
        <source>Tamanho</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Código em polegadas, como 0603: as medidas vazias vêm da tabela de tamanhos</source>
        <translation>Imperial code, such as 0603: the dimensions left empty come from the size table</translation>
    </message>
    <message>
        <source>W: largura do corpo e dos terminais, MIN:MAX</source>
        <translation>W: width of the body and the terminals, MIN:MAX</translation>
    </message>
    <message>
        <source>Moldado (tântalo)</source>
        <translation>Molded (tant.)</translation>
    </message>
    <message>
        <source>Capacitores de tântalo, diodos e indutores moldados, com terminais em L para dentro</source>
        <translation>Tantalum capacitors, molded diodes and inductors, with inward L leads</translation>
    </message>
    <message>
        <source>Altura</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Altura assentada, MIN:MAX ou um valor: o nome a leva em décimos de mm</source>
        <translation>Seated height, MIN:MAX or one value: the name carries it in tenths of a mm</translation>
    </message>
    <message>
        <source>SOT-23</source>
        <translation>SOT-23</translation>
    </message>
    <message>
        <source>Transistores e reguladores SOT-23 de 3, 5 e 6 terminais</source>
        <translation>SOT-23 transistors and regulators with 3, 5 and 6 leads</translation>
    </message>
    <message>
        <source>No. Pinos</source>
        <translation>No. of Pins</translation>
    </message>
    <message>
        <source>Número de terminais: 3, 5 ou 6</source>
        <translation>Number of leads: 3, 5 or 6</translation>
    </message>
    <message>
        <source>Largura total L</source>
        <translation>Overall width L</translation>
    </message>
    <message>
        <source>L: de ponta a ponta dos terminais de lados opostos, MIN:MAX</source>
        <translation>L: from lead tip to lead tip across opposite sides, MIN:MAX</translation>
    </message>
    <message>
        <source>Com aba (DPAK)</source>
        <translation>Tab (DPAK)</translation>
    </message>
    <message>
        <source>TO-252 (DPAK), TO-263 (D2PAK) e SOT-223: terminais num lado, a aba no outro</source>
        <translation>TO-252 (DPAK), TO-263 (D2PAK) and SOT-223: leads on one side, the tab on the other</translation>
    </message>
    <message>
        <source>Posições</source>
        <translation>Positions</translation>
    </message>
    <message>
        <source>Posições de terminal da moldura, cortadas ou não</source>
        <translation>Lead positions of the frame, cut or not</translation>
    </message>
    <message>
        <source>L: das pontas dos terminais à ponta da aba, MIN:MAX</source>
        <translation>L: from the leads&apos; tips to the tab&apos;s end, MIN:MAX</translation>
    </message>
</context>
<context>
    <name>ferrolay::ui::FrmSplash</name>
    <message>
        <source>for Windows</source>
        <translation>for Windows</translation>
    </message>
    <message>
        <source>Ver. %1</source>
        <translation>Ver. %1</translation>
    </message>
    <message>
        <source>Padrões SMD para o Tango-PCB PLUS</source>
        <translation>SMD Patterns for Tango-PCB PLUS</translation>
    </message>
    <message>
        <source>© os autores do Ferrolay</source>
        <translation>© the Ferrolay authors</translation>
    </message>
</context>
<context>
    <name>ferrolay::ui::HelpWindow</name>
    <message>
        <source>Ajuda do Ferrolay</source>
        <translation>Ferrolay Manual</translation>
    </message>
</context>
<context>
    <name>ferrolay::ui::IpcCalculatorDialog</name>
    <message>
        <source>Distância de ponta a ponta dos terminais de lados opostos, medida por fora.
Na folha de dados: L no IPC; E, HE, D ou HD nos desenhos JEDEC.</source>
        <translation>Distance from tip to tip of the terminals of opposite sides, measured outside.
On the datasheet: L in IPC; E, HE, D or HD in JEDEC drawings.</translation>
    </message>
    <message>
        <source>Tamanho do corpo através das fileiras: nos componentes sem terminais eles terminam na borda do corpo.
Na folha de dados: D ou E.</source>
        <translation>Body size across the rows: on no-lead parts the terminals end at the body&apos;s edge.
On the datasheet: D or E.</translation>
    </message>
    <message>
        <source>Distância da borda do corpo até a ponta de cada terminal recuado.
O método tira 2 × D do corpo.</source>
        <translation>Distance from the body&apos;s edge to the tip of each pulled-back terminal.
The method takes 2 × D off the body.</translation>
    </message>
    <message>
        <source>Tamanho do pad exposto (térmico) na folha de dados, D2 × E2: W através das fileiras e L ao longo delas (x e y num QFP).
A ilha é o maior tamanho; as ilhas dos terminais se afastam dela até o vão mínimo. Vazio: sem pad exposto.</source>
        <translation>Size of the exposed (thermal) pad on the datasheet, D2 × E2: W across the rows and L along them (x and y on a QFP).
The land is the largest size; the terminals&apos; lands move away from it to the minimum gap. Empty: no exposed pad.</translation>
    </message>
    <message>
        <source>S: o vão da folha de dados entre as pontas internas dos terminais (o &quot;S&quot; dos PLCC).
Quando dado, vale no lugar do comprimento T, com sua própria tolerância.
Vazio: S sai de L e T.</source>
        <translation>S: the datasheet&apos;s gap between the inner tips of the terminals (the &quot;S&quot; of PLCCs).
When given, it stands in for the length T, with its own tolerance.
Empty: S comes from L and T.</translation>
    </message>
    <message>
        <source>Tamanho do corpo na folha de dados, W × L: W através das fileiras e L ao longo delas (x e y num QFP e numa grade).
Vai para a exportação KiCad e para o nome da footprint. Vazio: a exportação estima o corpo pelos pads.</source>
        <translation>Body size on the datasheet, W × L: W across the rows and L along them (x and y on a QFP and a grid).
Goes to the KiCad export and into the footprint&apos;s name. Empty: the export estimates the body from the pads.</translation>
    </message>
    <message>
        <source>Comprimento da parte do terminal que assenta na ilha.
Na folha de dados: T no IPC; L ou Lp nos desenhos JEDEC.</source>
        <translation>Length of the part of the terminal that sits on the land.
On the datasheet: T in IPC; L or Lp in JEDEC drawings.</translation>
    </message>
    <message>
        <source>Largura de um terminal.
Na folha de dados: W no IPC; b nos desenhos JEDEC.</source>
        <translation>Width of a terminal.
On the datasheet: W in IPC; b in JEDEC drawings.</translation>
    </message>
    <message>
        <source>Diâmetro nominal da esfera.
Na folha de dados: b ou Øb nos desenhos JEDEC.</source>
        <translation>Nominal diameter of the ball.
On the datasheet: b or Øb in JEDEC drawings.</translation>
    </message>
    <message>
        <source>Distância entre os centros de terminais ou esferas vizinhos.
Na folha de dados: e.</source>
        <translation>Distance between the centres of neighbouring terminals or balls.
On the datasheet: e.</translation>
    </message>
    <message>
        <source>Tolerância de fabricação da placa (padrão 0.1 mm).</source>
        <translation>Fabrication tolerance of the board (default 0.1 mm).</translation>
    </message>
    <message>
        <source>Tolerância de posicionamento na montagem (padrão 0.05 mm).</source>
        <translation>Placement tolerance of the assembly (default 0.05 mm).</translation>
    </message>
    <message>
        <source>Ilhas maiores e filetes de solda maiores: placas de baixa densidade e uso severo.</source>
        <translation>Larger lands and larger solder fillets: low-density boards and harsh use.</translation>
    </message>
    <message>
        <source>Ilhas nominais: o caso usual.</source>
        <translation>Nominal lands: the usual case.</translation>
    </message>
    <message>
        <source>Ilhas menores: placas de alta densidade.</source>
        <translation>Smaller lands: high-density boards.</translation>
    </message>
    <message>
        <source>Z (vão externo)</source>
        <translation>Z (outer span)</translation>
    </message>
    <message>
        <source>G (vão interno)</source>
        <translation>G (inner gap)</translation>
    </message>
    <message>
        <source>X (largura da ilha)</source>
        <translation>X (land width)</translation>
    </message>
    <message>
        <source>Calculadora IPC-7351B</source>
        <translation>IPC-7351B Calculator</translation>
    </message>
    <message>
        <source>Componente %1, dimensões da folha de dados em %2.</source>
        <translation>%1 part, datasheet dimensions in %2.</translation>
    </message>
    <message>
        <source>Componente</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>Tipo de terminal</source>
        <translation>Terminal type</translation>
    </message>
    <message>
        <source>mínimo</source>
        <translation>minimum</translation>
    </message>
    <message>
        <source>máximo</source>
        <translation>maximum</translation>
    </message>
    <message>
        <source>filetes de passo fino</source>
        <translation>fine-pitch fillets</translation>
    </message>
    <message>
        <source>Filete lateral da tabela de passo ≤ 0.625 mm também acima dele,
como a biblioteca do KiCad faz em peças como o MSOP-8.</source>
        <translation>The side fillet of the pitch ≤ 0.625 mm table above that pitch too,
as KiCad&apos;s library does on parts such as the MSOP-8.</translation>
    </message>
    <message>
        <source>colapsável</source>
        <translation>collapsible</translation>
    </message>
    <message>
        <source>Esferas de solda eutética, que se achatam na refusão (o caso usual).
Desmarque para esferas de alta temperatura, que não colapsam.</source>
        <translation>Eutectic solder balls, which flatten in reflow (the usual case).
Clear it for high-temperature balls, which do not collapse.</translation>
    </message>
    <message>
        <source>Colunas e linhas</source>
        <translation>Columns and rows</translation>
    </message>
    <message>
        <source>Terminais</source>
        <translation>Terminals</translation>
    </message>
    <message>
        <source>Número de colunas da grade.</source>
        <translation>Number of columns of the grid.</translation>
    </message>
    <message>
        <source>Número de linhas da grade.</source>
        <translation>Number of rows of the grid.</translation>
    </message>
    <message>
        <source>Número de terminais do componente.</source>
        <translation>Number of terminals of the part.</translation>
    </message>
    <message>
        <source>Nível de densidade</source>
        <translation>Density level</translation>
    </message>
    <message>
        <source>Tolerâncias</source>
        <translation>Tolerances</translation>
    </message>
    <message>
        <source>Numa grade, a ilha vem só da tabela das esferas: F e P não mudam o resultado.</source>
        <translation>On a grid the land comes from the ball table alone: F and P do not change the result.</translation>
    </message>
    <message>
        <source>Resultado</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Aplicar</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Corpo</source>
        <translation>Body</translation>
    </message>
    <message>
        <source>Largura</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Comprimento</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Altura</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Altura do componente montado, da placa ao alto do corpo: MIN:MAX ou um valor.
Na folha de dados: A. Só para o modelo 3D da exportação KiCad; vazio: sem modelo.</source>
        <translation>Height of the mounted part, from the board to the top of the body: MIN:MAX or one value.
On the datasheet: A. Only for the KiCad export&apos;s 3D model; empty: no model.</translation>
    </message>
    <message>
        <source>Afastamento</source>
        <translation>Standoff</translation>
    </message>
    <message>
        <source>Da placa à face de baixo do corpo: MIN:MAX ou um valor.
Na folha de dados: A1. Vazio: o do tipo de terminal, ou a altura da esfera fundida.</source>
        <translation>From the board to the underside of the body: MIN:MAX or one value.
On the datasheet: A1. Empty: that of the terminal type, or the height of the molten ball.</translation>
    </message>
    <message>
        <source>As alturas do corpo para o modelo 3D da exportação KiCad, MIN:MAX ou um valor.</source>
        <translation>The body&apos;s heights for the KiCad export&apos;s 3D model, MIN:MAX or one value.</translation>
    </message>
    <message>
        <source>Modelo 3D</source>
        <translation>3D model</translation>
    </message>
    <message>
        <source>%1: “%2” deve ser MIN:MAX ou um valor de 0 para cima.</source>
        <translation>%1: “%2” must be MIN:MAX or a value from 0 up.</translation>
    </message>
    <message>
        <source>%1: “%2” deve ser MIN:MAX ou um valor maior que zero.</source>
        <translation>%1: “%2” must be MIN:MAX or a value above zero.</translation>
    </message>
    <message>
        <source>Afastamento: o afastamento A1 precisa ficar abaixo da altura A.</source>
        <translation>Standoff: the standoff A1 must stay below the height A.</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; não é um número inteiro a partir de 1.</source>
        <translation>%1: &quot;%2&quot; is not a whole number from 1 up.</translation>
    </message>
    <message>
        <source>Tabela de %1, esfera de %2 mm</source>
        <translation>Table of %1, ball of %2 mm</translation>
    </message>
    <message>
        <source>Tabela de filetes: %1</source>
        <translation>Fillet table: %1</translation>
    </message>
    <message>
        <source>
Pad exposto: %1 × %2%3</source>
        <translation>
Exposed pad: %1 × %2%3</translation>
    </message>
    <message>
        <source>
Nota: %1</source>
        <translation>
Note: %1</translation>
    </message>
</context>
<context>
    <name>ferrolay::ui::KicadExportDialog</name>
    <message>
        <source>Biblioteca do KiCad (pasta .pretty)</source>
        <translation>KiCad Library (.pretty folder)</translation>
    </message>
    <message>
        <source>&amp;Escolher</source>
        <translation>&amp;Choose</translation>
    </message>
    <message>
        <source>Exporta Footprint para o KiCad</source>
        <translation>Export Footprint to KiCad</translation>
    </message>
    <message>
        <source>um arquivo .kicad_mod</source>
        <translation>a .kicad_mod file</translation>
    </message>
    <message>
        <source>uma biblioteca (pasta .pretty)</source>
        <translation>a library (.pretty folder)</translation>
    </message>
    <message>
        <source>Escolhe o arquivo ou a pasta da biblioteca</source>
        <translation>Chooses the file or the library&apos;s folder</translation>
    </message>
    <message>
        <source>estimado pelos pads</source>
        <translation>estimated from the pads</translation>
    </message>
    <message>
        <source>Gerar modelo 3D</source>
        <translation>Make a 3D model</translation>
    </message>
    <message>
        <source>MIN:MAX ou um valor</source>
        <translation>MIN:MAX or one value</translation>
    </message>
    <message>
        <source>segue o terminal</source>
        <translation>follows the terminal</translation>
    </message>
    <message>
        <source>IPC-7351B (pino 1 no alto à esquerda)</source>
        <translation>IPC-7351B (pin 1 top left)</translation>
    </message>
    <message>
        <source>a do arquivo Tango</source>
        <translation>the Tango file&apos;s</translation>
    </message>
    <message>
        <source>Exporta</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Grava em:</source>
        <translation>Write to:</translation>
    </message>
    <message>
        <source>Caminho:</source>
        <translation>Path:</translation>
    </message>
    <message>
        <source>Corpo (L x C):</source>
        <translation>Body (W x L):</translation>
    </message>
    <message>
        <source>Nome:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Datasheet:</source>
        <translation>Datasheet:</translation>
    </message>
    <message>
        <source>Modelo 3D:</source>
        <translation>3D model:</translation>
    </message>
    <message>
        <source>Altura:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Afastamento:</source>
        <translation>Standoff:</translation>
    </message>
    <message>
        <source>Orientação:</source>
        <translation>Orientation:</translation>
    </message>
    <message>
        <source>Escolha onde gravar o footprint.</source>
        <translation>Choose where to write the footprint.</translation>
    </message>
    <message>
        <source>O corpo deve ser LARGURAxCOMPRIMENTO, como 14x14.</source>
        <translation>The body must be WIDTHxLENGTH, such as 14x14.</translation>
    </message>
    <message>
        <source>A altura do modelo 3D deve ser MIN:MAX ou um valor maior que zero.</source>
        <translation>The 3D model&apos;s height must be MIN:MAX or a value above zero.</translation>
    </message>
    <message>
        <source>O afastamento do modelo 3D deve ser MIN:MAX ou um valor de 0 para cima.</source>
        <translation>The 3D model&apos;s standoff must be MIN:MAX or a value from 0 up.</translation>
    </message>
</context>
<context>
    <name>ferrolay::ui::LiveEvaluation</name>
    <message>
        <source>Arquivo Tango</source>
        <translation>Tango file</translation>
    </message>
    <message>
        <source>Footprint KiCad</source>
        <translation>KiCad footprint</translation>
    </message>
    <message>
        <source>• Não seria gerado: %1</source>
        <translation>• Would not be generated: %1</translation>
    </message>
    <message>
        <source>• Nenhum aviso.</source>
        <translation>• No warnings.</translation>
    </message>
</context>
<context>
    <name>ferrolay::ui::OtherCalculatorDialog</name>
    <message>
        <source>Largura total L</source>
        <translation>Overall width L</translation>
    </message>
    <message>
        <source>De ponta a ponta dos terminais de lados opostos.
Na folha de dados: L, E ou HE.</source>
        <translation>From lead tip to lead tip across opposite sides.
In the datasheet: L, E or HE.</translation>
    </message>
    <message>
        <source>Comprimento L</source>
        <translation>Length L</translation>
    </message>
    <message>
        <source>De ponta a ponta dos terminais: o comprimento da peça.
Na folha de dados: L.</source>
        <translation>From terminal end to terminal end: the part&apos;s length.
In the datasheet: L.</translation>
    </message>
    <message>
        <source>Comprimento total L</source>
        <translation>Overall length L</translation>
    </message>
    <message>
        <source>Das pontas dos terminais à ponta da aba.
Na folha de dados: H ou E.</source>
        <translation>From the leads&apos; tips to the tab&apos;s end.
In the datasheet: H or E.</translation>
    </message>
    <message>
        <source>Comprimento do terminal T</source>
        <translation>Terminal length T</translation>
    </message>
    <message>
        <source>A parte do terminal que assenta na ilha.
Na folha de dados: T, L ou Lp.</source>
        <translation>The part of the terminal that sits on the land.
In the datasheet: T, L or Lp.</translation>
    </message>
    <message>
        <source>Vão interno S</source>
        <translation>Inner gap S</translation>
    </message>
    <message>
        <source>O vão entre os terminais. Quando dado, vale no lugar de T.
Vazio: S sai de L e T.</source>
        <translation>The gap between the terminals. When given, it takes the place of T.
Empty: S comes from L and T.</translation>
    </message>
    <message>
        <source>Largura do terminal W</source>
        <translation>Terminal width W</translation>
    </message>
    <message>
        <source>A largura de um terminal; num chip, a do corpo.
Na folha de dados: W ou b.</source>
        <translation>The width of one terminal; on a chip, the body&apos;s.
In the datasheet: W or b.</translation>
    </message>
    <message>
        <source>Passo</source>
        <translation>Pitch</translation>
    </message>
    <message>
        <source>Distância entre os centros de terminais vizinhos.
Na folha de dados: e.</source>
        <translation>Distance between the centres of neighbouring leads.
In the datasheet: e.</translation>
    </message>
    <message>
        <source>Terminais</source>
        <translation>Leads</translation>
    </message>
    <message>
        <source>Número de terminais: 3, 5 ou 6.</source>
        <translation>Number of leads: 3, 5 or 6.</translation>
    </message>
    <message>
        <source>Posições</source>
        <translation>Positions</translation>
    </message>
    <message>
        <source>Posições de terminal da moldura, contando as cortadas (3 num TO-252).</source>
        <translation>Lead positions of the frame, counting the cut ones (3 on a TO-252).</translation>
    </message>
    <message>
        <source>Terminais cortados</source>
        <translation>Cut leads</translation>
    </message>
    <message>
        <source>As posições deixadas de fora, como 2 num TO-252-2. Vazio: nenhuma.</source>
        <translation>The positions left out, such as 2 on a TO-252-2. Empty: none.</translation>
    </message>
    <message>
        <source>Número da aba</source>
        <translation>Tab number</translation>
    </message>
    <message>
        <source>O número do pad da aba. Vazio: o da posição cortada, ou N + 1.</source>
        <translation>The tab pad&apos;s number. Empty: the cut position&apos;s, or N + 1.</translation>
    </message>
    <message>
        <source>Ilha dos terminais</source>
        <translation>Lead land</translation>
    </message>
    <message>
        <source>A ilha recomendada de cada terminal, CxL, como a folha de dados a dá. Vazio: pelo IPC-7351B.</source>
        <translation>Each lead&apos;s recommended land, LxW, as the datasheet gives it. Empty: by IPC-7351B.</translation>
    </message>
    <message>
        <source>Ilha da aba</source>
        <translation>Tab land</translation>
    </message>
    <message>
        <source>A ilha recomendada da aba, CxL. Vazio: pelo IPC-7351B.</source>
        <translation>The tab&apos;s recommended land, LxW. Empty: by IPC-7351B.</translation>
    </message>
    <message>
        <source>Extensão Z</source>
        <translation>Extent Z</translation>
    </message>
    <message>
        <source>Da borda externa das ilhas dos terminais à borda externa da ilha da aba.</source>
        <translation>From the lead lands&apos; outer edge to the tab land&apos;s outer edge.</translation>
    </message>
    <message>
        <source>Saliência da aba</source>
        <translation>Tab overhang</translation>
    </message>
    <message>
        <source>Quanto a aba passa do corpo.</source>
        <translation>How far the tab passes the body.</translation>
    </message>
    <message>
        <source>Corpo</source>
        <translation>Body</translation>
    </message>
    <message>
        <source>O corpo, COMPRIMENTOxLARGURA (num chip, de terminal a terminal). Vazio: o da tabela, ou estimado pelas ilhas.</source>
        <translation>The body, LENGTHxWIDTH (on a chip, terminal to terminal). Empty: the table&apos;s, or estimated from the lands.</translation>
    </message>
    <message>
        <source>Altura</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Altura assentada, da placa ao alto do corpo: MIN:MAX ou um valor.</source>
        <translation>Seated height, from the board to the top of the body: MIN:MAX or one value.</translation>
    </message>
    <message>
        <source>Tolerância de fabricação F</source>
        <translation>Fabrication tolerance F</translation>
    </message>
    <message>
        <source>Tolerância de fabricação da placa. Vazio: 0.1 mm.</source>
        <translation>The board&apos;s fabrication tolerance. Empty: 0.1 mm.</translation>
    </message>
    <message>
        <source>Tolerância de montagem P</source>
        <translation>Placement tolerance P</translation>
    </message>
    <message>
        <source>Tolerância de posicionamento na montagem. Vazio: 0.05 mm.</source>
        <translation>Placement tolerance in assembly. Empty: 0.05 mm.</translation>
    </message>
    <message>
        <source>Calculadora IPC-7351B</source>
        <translation>IPC-7351B Calculator</translation>
    </message>
    <message>
        <source>Componente %1, dimensões da folha de dados em %2.</source>
        <translation>%1 part, datasheet dimensions in %2.</translation>
    </message>
    <message>
        <source>Componente</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>Peça</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>da família</source>
        <translation>the family&apos;s</translation>
    </message>
    <message>
        <source>Tamanho</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Os tamanhos padrão: as medidas deixadas vazias vêm da tabela.</source>
        <translation>The standard sizes: the dimensions left empty come from the table.</translation>
    </message>
    <message>
        <source>mínimo</source>
        <translation>minimum</translation>
    </message>
    <message>
        <source>máximo</source>
        <translation>maximum</translation>
    </message>
    <message>
        <source>Nível de densidade</source>
        <translation>Density level</translation>
    </message>
    <message>
        <source>Resultado</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>(pelas medidas)</source>
        <translation>(by the dimensions)</translation>
    </message>
    <message>
        <source>%1: %2 × %3%4 em (%5; %6)</source>
        <translation>%1: %2 × %3%4 at (%5; %6)</translation>
    </message>
</context>
<context>
    <name>ferrolay::ui::PreviewView</name>
    <message>
        <source>Arraste com o botão direito para medir; + e - aproximam, 0 enquadra, Esc fecha</source>
        <translation>Drag with the right button to measure; + and - zoom, 0 fits, Esc closes</translation>
    </message>
    <message>
        <source> a 45°</source>
        <translation> at 45°</translation>
    </message>
    <message>
        <source>Pad %1: centro x %2  y %3 %4, %5</source>
        <translation>Pad %1: centre x %2  y %3 %4, %5</translation>
    </message>
</context>
<context>
    <name>ferrolay::ui::PreviewWindow</name>
    <message>
        <source>está vazio</source>
        <translation>is empty</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um número</source>
        <translation>&quot;%1&quot; is not a number</translation>
    </message>
    <message>
        <source> (use &quot;.&quot; como ponto decimal)</source>
        <translation> (use &quot;.&quot; as the decimal point)</translation>
    </message>
    <message>
        <source>não pode ser negativo</source>
        <translation>cannot be negative</translation>
    </message>
    <message>
        <source>Pré-visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Menor distância aceita entre o cobre de pads diferentes</source>
        <translation>Smallest distance allowed between the copper of different pads</translation>
    </message>
    <message>
        <source>Menor faixa de máscara de solda aceita entre duas aberturas</source>
        <translation>Smallest strip of solder mask allowed between two openings</translation>
    </message>
    <message>
        <source>Folga mínima de cobre:</source>
        <translation>Minimum copper gap:</translation>
    </message>
    <message>
        <source>Ponte mínima de máscara:</source>
        <translation>Minimum mask web:</translation>
    </message>
    <message>
        <source>Cotas</source>
        <translation>Dimensions</translation>
    </message>
    <message>
        <source>Mostra as dimensões A, B, C e D no desenho</source>
        <translation>Shows the dimensions A, B, C and D on the drawing</translation>
    </message>
    <message>
        <source>Selecione um aviso para ver os seus pads no desenho</source>
        <translation>Select a warning to see its pads on the drawing</translation>
    </message>
    <message>
        <source>O arquivo que &quot;Cria Arquivo&quot; grava, em mils inteiros</source>
        <translation>The file that &quot;Create File&quot; writes, in whole mils</translation>
    </message>
    <message>
        <source>O footprint que a exportação KiCad grava: cobre, pasta, silk, fab e courtyard, na orientação escolhida</source>
        <translation>The footprint that the KiCad export writes: copper, paste, silk, fab and courtyard, in the chosen orientation</translation>
    </message>
    <message>
        <source>O footprint não seria gerado:

%1</source>
        <translation>The footprint would not be generated:

%1</translation>
    </message>
    <message>
        <source>O arquivo não seria gerado:

%1</source>
        <translation>The file would not be generated:

%1</translation>
    </message>
    <message>
        <source>Não seria gerado.</source>
        <translation>Would not be generated.</translation>
    </message>
    <message>
        <source>Nenhum aviso.</source>
        <translation>No warnings.</translation>
    </message>
    <message>
        <source>Não seria gerado: %1</source>
        <translation>Would not be generated: %1</translation>
    </message>
    <message>
        <source>Folga mínima de cobre: %1; vale o último limite válido, %2 %3.</source>
        <translation>Minimum copper gap: %1; the last valid limit holds, %2 %3.</translation>
    </message>
    <message>
        <source>Ponte mínima de máscara: %1; vale o último limite válido, %2 %3.</source>
        <translation>Minimum mask web: %1; the last valid limit holds, %2 %3.</translation>
    </message>
</context>
<context>
    <name>ferrolay::ui::Settings</name>
    <message>
        <source>As configurações de &quot;%1&quot; não puderam ser lidas: %2. Serão usados os valores padrão.</source>
        <translation>The settings in &quot;%1&quot; could not be read: %2. The defaults are used.</translation>
    </message>
    <message>
        <source>As configurações de &quot;%1&quot; não puderam ser lidas: o arquivo tem %2, e um arquivo de configurações passa de 1 MB só por engano. Serão usados os valores padrão, e ao sair o arquivo será substituído pelas configurações atuais.</source>
        <translation>The settings in &quot;%1&quot; could not be read: the file holds %2, and a settings file larger than 1 MB can only be a mistake. The defaults are used, and at the exit the file will be replaced by the current settings.</translation>
    </message>
    <message>
        <source>As configurações de &quot;%1&quot; não puderam ser lidas. Serão usados os valores padrão.</source>
        <translation>The settings in &quot;%1&quot; could not be read. The defaults are used.</translation>
    </message>
    <message>
        <source>As configurações não puderam ser gravadas em &quot;%1&quot;: %2.</source>
        <translation>The settings could not be saved in &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>As configurações não puderam ser gravadas em &quot;%1&quot;: o novo arquivo não pôde ser gravado.</source>
        <translation>The settings could not be saved in &quot;%1&quot;: the new file could not be written.</translation>
    </message>
    <message>
        <source>As configurações não puderam ser gravadas em &quot;%1&quot;: o arquivo não pôde ser gravado.</source>
        <translation>The settings could not be saved in &quot;%1&quot;: the file could not be written.</translation>
    </message>
</context>
</TS>
