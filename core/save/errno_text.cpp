/*
 * Maps an errno value to a lower-case Portuguese clause through one switch, with no state of its
 * own. The clauses carry no final full stop, because callers such as FdOutput::write put them
 * after a colon and close the sentence themselves. Codes that share a wording share a return, and
 * unlisted ones fall to the numbered default.
 */
#include "errno_text.h"

#include <cerrno>

namespace ferrolay {

std::string describeErrno(int err)
{
    switch (err) {
    // While a file is being created, ENOENT points to a missing folder on the way, since the file
    // itself need not exist yet.
    case ENOENT:
        return "a pasta não existe";
    case ENOTDIR:
        return "uma parte do caminho não é uma pasta";
    case EACCES:
    case EPERM:
        return "permissão negada";
    case EISDIR:
        return "o caminho é uma pasta";
    case ENOSPC:
    case EDQUOT:
        return "não há espaço livre no disco";
    case EROFS:
        return "o disco é somente leitura";
    case ENAMETOOLONG:
        return "o nome é longo demais";
    case EIO:
        return "erro de entrada e saída no disco";
    case EPIPE:
        return "a saída foi fechada";
    case EBADF:
        return "a saída não está aberta";
    case ELOOP:
        return "há um laço de ligações simbólicas";
    case ENXIO:
        return "não há dispositivo ou programa do outro lado";
    case ETXTBSY:
        return "o arquivo é um programa em execução";
    case EFBIG:
        return "o arquivo ficaria grande demais";
    // EWOULDBLOCK has the same value on Linux, so it lands here too; a case of its own would be a
    // duplicate label and fail to compile.
    case EAGAIN:
        return "a saída não aceita dados agora";
    case EINVAL:
        return "a saída não aceita esta gravação";
    case EBUSY:
        return "o arquivo está em uso pelo sistema";
    case EXDEV:
        return "o arquivo está em outro disco";
    case EMLINK:
        return "há ligações demais para o arquivo";
    case ENODEV:
        return "o dispositivo não existe";
    case EOPNOTSUPP:
        return "o sistema de arquivos não permite esta operação";
    case EEXIST:
        return "já existe";
    case ENOTEMPTY:
        return "a pasta não está vazia";
    case EMFILE:
    case ENFILE:
        return "há arquivos abertos demais";
    case ENOMEM:
        return "não há memória suficiente";
    case EINTR:
        return "a operação foi interrompida";
    case ESTALE:
        return "o arquivo de rede não vale mais";
    case ETIMEDOUT:
        return "o disco de rede não respondeu a tempo";
    case EFAULT:
        return "endereço de memória inválido";
    case ESPIPE:
        return "a saída não permite voltar atrás";
    case EOVERFLOW:
        return "o arquivo é grande demais para ser lido";
    case ENOLCK:
        return "não há travas de arquivo disponíveis";
    case EDEADLK:
        return "a trava do arquivo travaria o programa";
    // ENOMEDIUM, like EREMOTEIO below, is a Linux code outside POSIX, so building this needs a
    // system that defines both.
    case ENOMEDIUM:
        return "não há mídia no dispositivo";
    case ENOTCONN:
    case ECONNRESET:
    case ECONNREFUSED:
        return "a conexão foi recusada ou perdida";
    case ENOEXEC:
        return "o arquivo não é um programa";
    case ENOSYS:
        return "o sistema não oferece esta operação";
    case ERANGE:
        return "um valor está fora do alcance do sistema";
    case EREMOTEIO:
        return "erro de entrada e saída no disco remoto";
    // The number keeps an unlisted code traceable: 0 gives "erro do sistema número 0".
    default:
        return "erro do sistema número " + std::to_string(err);
    }
}
} // namespace ferrolay
