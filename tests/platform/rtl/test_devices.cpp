#include "platform/rtl/devices.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

namespace rtl {
namespace {

std::atomic<int> pipeSignals{0};
void CountPipeSignal(int) { ++pipeSignals; }

String FileBytes(const String& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

ino_t Inode(const String& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Every way a print can fail to reach its device is its cause, never
// success; a file device is written where it is.
TEST(Devices, APrintThatDidNotWhollyReachItsDeviceSaysWhy) {
    const String path = testing::TempDir() + "/devices_" + std::to_string(getpid()) + ".txt";
    const String small = "NOTA 000123\n\f";
    // More than a pipe and the stream's buffer hold: a command that stops
    // reading breaks the write whatever the timing.
    const String large(1 << 20, 'x');
    const struct {
        String device;
        const String& bytes;
        const char* cause;  // empty: every byte reached the device
    } cases[] = {
        {"file:" + path, small, ""},
        {"command:cat > " + path, large, ""},
        {"file:/dev/full", small, "o disco está cheio ("},  // the bytes wait in the buffer: the flush fails
        {"file:/dev/full", large, "o disco está cheio ("},
        {"file:" + testing::TempDir() + "/sem_pasta/x.txt", small, "a pasta não existe ("},
        {"command:head -c 10 > /dev/null", large, "o comando parou de ler antes do fim ("},
        {"command:false", large, "o comando terminou com o código 1"},
        {"command:cat > /dev/null; exit 3", large, "o comando terminou com o código 3"},
        {"command:cat > /dev/null; kill -9 $$", small, "o comando terminou pelo sinal 9"},
        {"lp", small, "o dispositivo não tem a forma file:CAMINHO nem command:COMANDO"},
        {"command:", small, "o dispositivo não tem a forma file:CAMINHO nem command:COMANDO"},
        {"command:  \t", small, "o dispositivo não tem a forma file:CAMINHO nem command:COMANDO"},
        {"file:", small, "o dispositivo não tem a forma file:CAMINHO nem command:COMANDO"},
    };
    // The host's own handling of SIGPIPE stays its own.
    struct sigaction counting = {}, previous = {}, during = {};
    counting.sa_handler = CountPipeSignal;
    sigaction(SIGPIPE, &counting, &previous);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device + " (" + std::to_string(c.bytes.size()) + " bytes)");
        std::remove(path.c_str());
        const String erro = WriteToDevice(c.device, c.bytes);
        if (*c.cause) {
            EXPECT_EQ(erro.rfind(c.cause, 0), 0u) << erro;
        } else {
            EXPECT_EQ(erro, "");
            EXPECT_EQ(FileBytes(path), c.bytes);
        }
        EXPECT_EQ(NamesDevice(c.device), String(c.cause).rfind("o dispositivo", 0) != 0);
    }
    sigaction(SIGPIPE, &previous, &during);
    EXPECT_EQ(during.sa_handler, &CountPipeSignal);
    EXPECT_EQ(pipeSignals, 0);

    // A device file is no file to replace: the same file takes the bytes.
    std::ofstream(path) << "antes, e mais longo que a nota";
    const ino_t inode = Inode(path);
    EXPECT_EQ(WriteToDevice("file:" + path, small), "");
    EXPECT_EQ(Inode(path), inode);
    EXPECT_EQ(FileBytes(path), small);
    std::remove(path.c_str());

    FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(WriteToStream(full, small).rfind("o disco está cheio (", 0), 0u);
    std::fclose(full);
}

}  // namespace
}  // namespace rtl
