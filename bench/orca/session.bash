# SPDX-License-Identifier: GPL-3.0-or-later
# The session a screen reader measurement runs in, sourced by bench/orca/run and
# bench/orca/run-page: Xvfb, a private DBus session, the AT-SPI bus, a window
# manager, a sound server into nothing, the two locales, and speech-dispatcher
# with one output module that logs each utterance (capture-utterance) for Orca.

orca_bench=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# orca_session ARGS...: the first time, installs what the measurement needs and runs
# the calling script again, with ARGS, inside a fresh Xvfb and DBus session, for
# half an hour at most; inside, starts the session's services.
orca_session() {
    if [ -z "${MURVANE_ORCA_INSIDE:-}" ]; then
        "$orca_bench/install-packages"
        export MURVANE_ORCA_INSIDE=1
        exec timeout -k 5 1800 xvfb-run -a -s '-screen 0 1280x800x24' dbus-run-session -- "$0" "$@"
    fi

    work=$(mktemp -d)
    pids=()
    trap orca_cleanup EXIT

    xset r off
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -p -m 700 "$XDG_RUNTIME_DIR/speech-dispatcher"
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    pids+=($!)
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    # A sound server that plays into nothing: speech-dispatcher's modules will not start
    # without one, and the game's own sounds go there too.
    pulseaudio --daemonize=no --exit-idle-time=-1 -n --load=module-native-protocol-unix \
        --load=module-null-sink >/dev/null 2>&1 &
    pids+=($!)
    sleep 1

    # The two locales, made here for Orca's own words (Debian keeps only C until told).
    export LOCPATH=$work/locale
    mkdir -p "$LOCPATH"
    for locale in ar_EG en_US; do
        localedef -i "$locale" -f UTF-8 "$LOCPATH/$locale.UTF-8" 2>/dev/null || true
    done
}

orca_cleanup() {
    local reader=(${orca:-} ${speechd:-})
    [ ${#reader[@]} -eq 0 ] || stop "${reader[@]}"
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}

# Stops processes of this run, by their ids: Orca may not end on SIGTERM.
stop() {
    kill "$@" 2>/dev/null || true
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        kill -0 "$@" 2>/dev/null || break
        sleep 0.5
    done
    kill -9 "$@" 2>/dev/null || true
    wait "$@" 2>/dev/null || true
}

# speechd_config DIR LOG LANGUAGE: a speech-dispatcher configuration in DIR/speechd
# whose one module logs every utterance to LOG, LANGUAGE by default.
speechd_config() {
    local dir=$1 log=$2 language=$3
    mkdir -p "$dir/speechd/modules" "$dir/speechd-log"
    cat >"$dir/speechd/modules/capture.conf" <<CONF
GenericExecuteSynth "printf %s \'\$DATA\' | $orca_bench/capture-utterance $log \'\$LANGUAGE\' \'\$VOICE\' \'\$RATE\' \'\$PUNCT\'"
GenericCmdDependency "espeak-ng"
GenericLanguage "en" "en-us" "utf-8"
GenericLanguage "en-us" "en-us" "utf-8"
GenericLanguage "ar" "ar" "utf-8"
GenericLanguage "ar-eg" "ar" "utf-8"
GenericLanguage "ar-EG" "ar" "utf-8"
GenericLanguage "en-US" "en-us" "utf-8"
GenericLanguage "c" "en-us" "utf-8"
GenericLanguage "C" "en-us" "utf-8"
AddVoice "en" "MALE1" "en-us"
AddVoice "en-us" "MALE1" "en-us"
AddVoice "ar" "MALE1" "ar"
AddVoice "ar-eg" "MALE1" "ar"
AddVoice "ar-EG" "MALE1" "ar"
AddVoice "en-US" "MALE1" "en-us"
GenericMaxChunkLength 100000
GenericDelimiters "~"
CONF
    cat >"$dir/speechd/speechd.conf" <<CONF
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule capture
DefaultLanguage "$language"
CONF
}

# start_reader DIR LOCALE LANGUAGE: speech-dispatcher logging to DIR/utterances.tsv
# (LANGUAGE by default) and Orca under LOCALE with its own settings in DIR; their
# ids in $speechd and $orca.
start_reader() {
    local dir=$1 locale=$2 language=$3
    mkdir -p "$dir/orca-config"
    : >"$dir/utterances.tsv"
    speechd_config "$dir" "$dir/utterances.tsv" "$language"
    speech-dispatcher -s -t 0 -C "$dir/speechd" -l 4 -L "$dir/speechd-log" 2>/dev/null &
    speechd=$!
    sleep 1
    LANG=$locale LANGUAGE= LC_ALL= LC_MESSAGES= XDG_CONFIG_HOME=$dir/orca-config \
        orca --replace --debug-file="$dir/orca-debug.txt" >/dev/null 2>&1 &
    orca=$!
    sleep 4
}
