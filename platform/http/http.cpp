#include "platform/http/http.h"

#include <curl/curl.h>

#include <cerrno>
#include <memory>

namespace http {

namespace {

struct Global {
    Global() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// The reason of a failed call in the words callers know (the credentials
// never travel in the URL, so they cannot appear here).
std::string Reason(CURL* c, CURLcode code, const char* detail) {
    std::string text = *detail ? detail : curl_easy_strerror(code);
    long os = 0;
    curl_easy_getinfo(c, CURLINFO_OS_ERRNO, &os);
    if (code == CURLE_COULDNT_CONNECT && os == ECONNREFUSED) return "Socket Error # 10061 Connection refused.";
    if (code == CURLE_OPERATION_TIMEDOUT) return "Socket Error # 10060 Connection timed out. " + text;
    return text;
}

}  // namespace

TResponse Send(const TRequest& request) {
    static Global global;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) throw EHttpTransport("Não foi possível iniciar a chamada HTTP.");
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(nullptr, curl_slist_free_all);
    for (const auto& h : request.Headers) {
        curl_slist* more = curl_slist_append(headers.get(), h.c_str());
        if (!more) throw EHttpTransport("Não foi possível iniciar a chamada HTTP.");
        headers.release();
        headers.reset(more);
    }
    TResponse response;
    char detail[CURL_ERROR_SIZE] = "";
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.Url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.Method.c_str());
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.Body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    if (!request.UserName.empty()) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(c, CURLOPT_USERNAME, request.UserName.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, request.Password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.CaFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, request.CaFile.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, request.ConnectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, request.TimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &response.Body);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) throw EHttpTransport(Reason(c, code, detail));
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.StatusCode);
    return response;
}

}  // namespace http
