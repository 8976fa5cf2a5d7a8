#include "test_main.h"

#include "core/menu/board_settings.h"
#include "core/tap_sound.h"
#include "kit/lazy_sound_player.h"
#include "kit/new_sound_player.h"
#include "kit/sounds.h"
#include "platform/sound_player.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::kit;

namespace {

struct WavInfo
{
    bool ok = false;
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    qint64 dataBytes = 0;
};

// Walks the RIFF chunks of a WAV file.
WavInfo readWav(const QByteArray &bytes)
{
    WavInfo info;
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return info;
    qsizetype at = 12;
    bool haveFormat = false;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const char *body = bytes.constData() + at + 8;
        if (at + 8 + qsizetype(size) > bytes.size())
            return info;
        if (id == "fmt " && size >= 16) {
            info.format = qFromLittleEndian<quint16>(body);
            info.channels = qFromLittleEndian<quint16>(body + 2);
            info.rate = int(qFromLittleEndian<quint32>(body + 4));
            info.bits = qFromLittleEndian<quint16>(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            info.dataBytes = size;
        }
        at += 8 + size + (size & 1);
    }
    info.ok = haveFormat && info.dataBytes > 0;
    return info;
}

} // namespace

class SoundAssetsTest : public QObject
{
    Q_OBJECT

private slots:
    void assetsArePlayableWav_data()
    {
        QTest::addColumn<int>("sound");
        QTest::addColumn<int>("maxMs");
        QTest::newRow("click") << int(TapSound::Sound::Click) << 60;
        QTest::newRow("error") << int(TapSound::Sound::Error) << 600;
        QTest::newRow("success") << int(TapSound::Sound::Success) << 600;
    }

    // Each sound ships in the resources as uncompressed PCM, short enough not
    // to lag behind the taps that play it.
    void assetsArePlayableWav()
    {
        QFETCH(int, sound);
        QFETCH(int, maxMs);
        const QString asset = TapSound::assetOf(TapSound::Sound(sound));
        QFile file(soundAssetPath(asset));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const WavInfo wav = readWav(file.readAll());
        QVERIFY(wav.ok);
        QCOMPARE(wav.format, 1); // PCM
        QCOMPARE(wav.channels, 1);
        QCOMPARE(wav.bits, 16);
        QCOMPARE(wav.rate, 44100);
        const qint64 ms = wav.dataBytes * 1000 / (qint64(wav.rate) * 2);
        QVERIFY2(ms >= 10 && ms <= maxMs, qPrintable(QString::number(ms)));
        // No clip is made here: a QSoundEffect without an audio device can
        // hang the process at exit.
    }

    // The pickup board's built-in sounds ship the same way: every name the
    // board settings offer has its file, short enough for a call.
    void boardSoundsArePlayableWav_data()
    {
        QTest::addColumn<QString>("sound");
        for (const char *name : {"chime", "bell", "rising", "fanfare", "notify"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void boardSoundsArePlayableWav()
    {
        QFETCH(QString, sound);
        BoardSettings settings;
        settings.sound = sound;
        const std::optional<QString> asset = settings.soundAsset();
        QVERIFY(asset);
        QFile file(soundAssetPath(*asset));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const WavInfo wav = readWav(file.readAll());
        QVERIFY(wav.ok);
        QCOMPARE(wav.format, 1);
        QCOMPARE(wav.bits, 16);
        const qint64 ms = wav.dataBytes * 1000 / (qint64(wav.rate) * 2 * wav.channels);
        QVERIFY2(ms >= 200 && ms <= 2000, qPrintable(QString::number(ms)));
    }

    // The kit's sounds reach the tap-sound service and through it the player.
    void kitSoundsGoThroughTapSound()
    {
        RecordingSoundPlayer recorder;
        connectTapSound(&recorder);
        kit::playSound(kit::Sound::Error);
        kit::playSound(kit::Sound::Click);
        connectTapSound(nullptr);
        kit::playSound(kit::Sound::Success);
        QCOMPARE(recorder.played, (QStringList{u"sounds/error.wav"_qs, u"sounds/click.wav"_qs}));
    }

    // The interface's player is made at the first sound, not when it is
    // wired, and once: a maker that gives none is not asked again.
    void tapSoundsPlayerMadeAtTheFirstSound_data()
    {
        QTest::addColumn<bool>("gives");
        QTest::newRow("a player") << true;
        QTest::newRow("none") << false;
    }
    void tapSoundsPlayerMadeAtTheFirstSound()
    {
        QFETCH(bool, gives);
        int made = 0;
        RecordingSoundPlayer *recorder = nullptr;
        LazySoundPlayer lazy([&]() -> std::unique_ptr<SoundPlayer> {
            ++made;
            if (!gives)
                return nullptr;
            auto player = std::make_unique<RecordingSoundPlayer>();
            recorder = player.get();
            return player;
        });
        connectTapSound(&lazy);
        QCOMPARE(made, 0);
        kit::playSound(kit::Sound::Click);
        kit::playSound(kit::Sound::Error);
        kit::playSound(kit::Sound::Click);
        connectTapSound(nullptr);
        QCOMPARE(made, 1);
        if (gives)
            QCOMPARE(recorder->played,
                     (QStringList{u"sounds/click.wav"_qs, u"sounds/error.wav"_qs, u"sounds/click.wav"_qs}));
    }

    // The sound module's player, here also without an audio output.
    void unknownAssetMakesNoClip()
    {
        const std::unique_ptr<SoundPlayer> player = moduleSoundPlayer(true);
        QVERIFY(player);
        QVERIFY(player->load(u"sounds/none.wav"_qs) == nullptr);
    }
};

VELK_TEST(SoundAssetsTest)

#include "sound_assets_test.moc"
