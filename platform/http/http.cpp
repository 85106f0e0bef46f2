/*
 * Sends HTTP requests with a body and downloads documents through libcurl, and turns transport
 * failures into messages in Portuguese for the user. Send and Get each take a fresh easy handle
 * from NewHandle, apply the settings in Common, and then add their own. Send keeps whatever status
 * the server returns and decodes the body to UTF-8 through DecodeBody. Get follows redirections,
 * stops collecting once the body passes its bound, and throws for any status outside 2xx.
 */
#include "platform/http/http.h"

#include <curl/curl.h>
#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <memory>

namespace http {

namespace {

struct Global {
    Global() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// Write callback for Send: appends each chunk to the std::string given as write data. Returning
// the full byte count tells libcurl that all of it was taken.
size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// The reason of a failed call in the user's words, naming what went wrong
// (the library's own text, in the error buffer, says the same in English and
// stays out). A refused or timed-out connection keeps the socket error
// number at the place where the callers read it.
std::string Reason(CURL* c, CURLcode code, const char* /*detail*/) {
    // The socket error recorded for the last connection attempt tells a refused connection apart
    // from an unreachable server, which share CURLE_COULDNT_CONNECT.
    long os = 0;
    curl_easy_getinfo(c, CURLINFO_OS_ERRNO, &os);
    switch (code) {
        case CURLE_COULDNT_CONNECT:
            if (os == ECONNREFUSED)
                return "Falha de rede #10061: o servidor recusou a conexão (o serviço não está no ar neste endereço).";
            return "Não foi possível conectar ao servidor: ele não pode ser alcançado pela rede.";
        case CURLE_OPERATION_TIMEDOUT:
            return "Falha de rede #10060: o servidor não respondeu dentro do tempo limite.";
        case CURLE_COULDNT_RESOLVE_HOST: return "O nome do servidor não foi encontrado na rede. Verifique o endereço.";
        case CURLE_COULDNT_RESOLVE_PROXY: return "O nome do servidor intermediário (proxy) não foi encontrado na rede.";
        case CURLE_UNSUPPORTED_PROTOCOL: return "O endereço não começa por http:// nem por https://.";
        case CURLE_URL_MALFORMAT: return "O endereço do servidor está mal escrito.";
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
            return "A resposta do servidor chegou incompleta: a conexão foi interrompida antes do fim.";
        case CURLE_SEND_ERROR: return "A conexão foi interrompida enquanto os dados eram enviados ao servidor.";
        case CURLE_GOT_NOTHING: return "O servidor encerrou a conexão sem responder.";
        case CURLE_WEIRD_SERVER_REPLY: return "O servidor respondeu fora do protocolo HTTP.";
        case CURLE_TOO_MANY_REDIRECTS: return "O endereço redireciona vezes demais; o documento não foi obtido.";
        case CURLE_PEER_FAILED_VERIFICATION:
            return "Falha na conexão segura (TLS): o certificado do servidor não é confiável ou não é deste endereço.";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
            return "Falha na conexão segura (TLS) com o servidor: a negociação não foi concluída.";
        case CURLE_SSL_CACERT_BADFILE:
            return "Falha na conexão segura (TLS): o arquivo de autoridades certificadoras configurado não pôde ser lido.";
        case CURLE_BAD_CONTENT_ENCODING: return "A resposta do servidor veio numa codificação que não pôde ser lida.";
        case CURLE_ABORTED_BY_CALLBACK: return "A transferência foi interrompida antes do fim.";
        case CURLE_OUT_OF_MEMORY: return "Memória insuficiente para a chamada ao servidor.";
        case CURLE_LOGIN_DENIED: return "O servidor recusou o usuário ou a senha.";
        default: return "A chamada ao servidor falhou (erro " + std::to_string(int(code)) + " da transferência).";
    }
}

// The body, up to a bound: a longer one ends the transfer.
struct Bounded {
    // The caller's string, filled in place, so Get can return it without a copy.
    std::string* body;
    size_t max;
    bool over = false;
};

size_t CollectBounded(char* data, size_t size, size_t count, void* out) {
    auto* b = static_cast<Bounded*>(out);
    // The size is checked before appending, so the stored body never grows past max. Returning 0
    // makes libcurl abort the transfer with a write error, and over records that the bound was the
    // cause.
    if (b->body->size() + size * count > b->max) {
        b->over = true;
        return 0;
    }
    b->body->append(data, size * count);
    return size * count;
}

// What every transfer shares: the address, its schemes, the certificate
// checks, the time limits and the error text.
void Common(CURL* c, const std::string& url, const std::string& caFile, long connectTimeout, long timeout,
            char* detail) {
    // libcurl keeps the url pointer, so the string must outlive the transfer. It does, because the
    // caller's request or download is held by reference throughout.
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Only http and https may be used, so any other scheme fails with CURLE_UNSUPPORTED_PROTOCOL.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, connectTimeout);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, timeout);
    // Keeps libcurl from using signals for its time limits, which matters when transfers run off
    // the main thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // libcurl writes into detail until the handle is cleaned up, so each caller keeps the buffer
    // on its own stack for the whole transfer.
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
}

bool ValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte sets the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
        // 11110xxx is 4. A stray continuation byte or 0xF8 and above gives 0 and is rejected.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        // Masks off the length marker. For "é" (C3 A9), C3 & 0x1F = 0x03, and the continuation
        // byte then gives (0x03 << 6) | 0x29 = 0xE9.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) {
            const unsigned char t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates and code points past Unicode are not UTF-8.
        static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // least is indexed by length. C0 80 decodes to 0, which is below 0x80, so it is rejected
        // as overlong.
        if (cp < least[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
        i += len;
    }
    return true;
}

// Latin-1 byte values are their code points, so each byte maps to one character. Bytes below 0x80
// are copied, and others become two bytes: 0xE9 becomes C3 A9.
std::string FromLatin1(const std::string& s) {
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The charset parameter of a content type, in lower case; empty when none.
std::string Charset(const std::string& contentType) {
    std::string lower;
    for (unsigned char c : contentType) lower += static_cast<char>(std::tolower(c));
    size_t at = lower.find("charset=");
    if (at == std::string::npos) return "";
    // 8 is the length of "charset=". For "text/html; Charset=\"ISO-8859-1\"; x=y" the value is cut
    // at ';', stripped of quotes and spaces, and "iso-8859-1" is returned.
    std::string value = lower.substr(at + 8);
    value = value.substr(0, value.find(';'));
    while (!value.empty() && (value.back() == ' ' || value.back() == '"' || value.back() == '\'')) value.pop_back();
    size_t start = value.find_first_not_of(" \"'");
    return start == std::string::npos ? "" : value.substr(start);
}

// Through iconv from a declared charset; false when the charset is unknown
// or the bytes are not of it.
bool Convert(const std::string& bytes, const std::string& charset, std::string& out) {
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == iconv_t(-1)) return false;
    // A code point takes at most four bytes in UTF-8 and at least one in any input charset, so
    // four output bytes per input byte are enough.
    out.assign(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* o = out.data();
    size_t outLeft = out.size();
    // The second call, with no input, writes any shift state still pending. Both calls must
    // succeed for the conversion to count.
    const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != size_t(-1) && iconv(cd, nullptr, nullptr, &o, &outLeft) != size_t(-1);
    iconv_close(cd);
    // Trims the buffer to the bytes actually written. When ok is false, the caller ignores out.
    out.resize(out.size() - outLeft);
    return ok;
}

std::unique_ptr<CURL, void (*)(CURL*)> NewHandle() {
    // The function-local static runs curl_global_init exactly once, before the first handle is
    // made, and the language makes that initialization thread-safe.
    static Global global;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) throw EHttpTransport("Não foi possível iniciar a chamada HTTP.");
    return curl;
}

}  // namespace

std::string DecodeBody(const std::string& bytes, const std::string& contentType) {
    const std::string charset = Charset(contentType);
    // An absent charset, or one that names UTF-8, skips iconv and goes straight to validation.
    const bool utf8 = charset.empty() || charset == "utf-8" || charset == "utf8";
    std::string text;
    // A declared charset that iconv does not know, or bytes that do not fit it, falls through to
    // the UTF-8 and Latin-1 check.
    if (!utf8 && Convert(bytes, charset, text)) return text;
    // An answer that says nothing, or says UTF-8 and is not, is read as
    // Latin-1: every byte is a character there, so nothing is lost.
    return ValidUtf8(bytes) ? bytes : FromLatin1(bytes);
}

TResponse Send(const TRequest& request) {
    auto curl = NewHandle();
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(nullptr, curl_slist_free_all);
    for (const auto& h : request.Headers) {
        // curl_slist_append returns the same list head with the new node linked at its end. The
        // old pointer is therefore released, not freed, before it is replaced. On failure, the
        // list built so far stays owned and is freed.
        curl_slist* more = curl_slist_append(headers.get(), h.c_str());
        if (!more) throw EHttpTransport("Não foi possível iniciar a chamada HTTP.");
        headers.release();
        headers.reset(more);
    }
    TResponse response;
    char detail[CURL_ERROR_SIZE] = "";
    CURL* c = curl.get();
    Common(c, request.Url, request.CaFile, request.ConnectTimeoutSeconds, request.TimeoutSeconds, detail);
    // CURLOPT_POST makes libcurl send the body, and the custom request only replaces the method
    // name on the request line. PUT and DELETE therefore carry the body as POST does.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.Method.c_str());
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl does not copy the body. It reads request.Body during curl_easy_perform, which the
    // const reference keeps alive.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.Body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    if (!request.UserName.empty()) {
        // Basic authentication is set before the first request, so the credentials go out without
        // waiting for a 401 challenge. The password is sent only with a user name.
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(c, CURLOPT_USERNAME, request.UserName.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, request.Password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &response.Body);
    // FOLLOWLOCATION is never set here, so a 3xx answer comes back as is, and RedirectUrl tells
    // where it pointed.
    CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) throw EHttpTransport(Reason(c, code, detail));
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.StatusCode);
    const char* type = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type);
    // The content type string belongs to the handle and is freed with it, so it is copied into the
    // response first.
    if (type) response.ContentType = type;
    const char* redirect = nullptr;
    curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &redirect);
    if (redirect) response.RedirectUrl = redirect;
    // Decoding waits for the content type, since the charset is read from it.
    response.Body = DecodeBody(response.Body, response.ContentType);
    return response;
}

std::string RefusedRedirect(const TResponse& response) {
    std::string text = "O servidor respondeu " + std::to_string(response.StatusCode) + " (redirecionamento";
    if (!response.RedirectUrl.empty()) text += " para " + response.RedirectUrl;
    return text + "): a chamada não segue redirecionamentos. Corrija o endereço configurado do serviço.";
}

std::string Get(const TDownload& download) {
    auto curl = NewHandle();
    CURL* c = curl.get();
    char detail[CURL_ERROR_SIZE] = "";
    std::string body;
    Bounded bounded{&body, download.MaxBytes};
    Common(c, download.Url, download.CaFile, download.ConnectTimeoutSeconds, download.TimeoutSeconds, detail);
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    // More than five redirections ends the transfer with CURLE_TOO_MANY_REDIRECTS.
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // A declared length over the bound is refused before the body comes.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(download.MaxBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &CollectBounded);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &bounded);
    const CURLcode code = curl_easy_perform(c);
    // The bound is checked first because CollectBounded's refusal surfaces as a generic write
    // error, which Reason would not name. The size shown is MaxBytes in whole MiB: 5242880 >> 20 =
    // 5.
    if (bounded.over || code == CURLE_FILESIZE_EXCEEDED)
        throw EHttpTransport("O documento passa de " + std::to_string(download.MaxBytes >> 20) + " MB: " + download.Url);
    if (code != CURLE_OK) throw EHttpTransport(Reason(c, code, detail) + " Endereço: " + download.Url);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // With redirections followed, the status belongs to the final answer. Any status outside 200
    // to 299, 304 included, is an error.
    if (status < 200 || status > 299)
        throw EHttpTransport("O servidor respondeu " + std::to_string(status) + " para " + download.Url);
    return body;
}

}  // namespace http
