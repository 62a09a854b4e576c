# shellcheck shell=bash
# Wine for the reader: which wine programs run it, and a prefix with the
# settings and fonts the reader needs. Sourced by tools/start-reader and by
# the end-to-end tests (tests/e2e/lib.sh). Needs 64-bit Wine (wine64) and the
# stock fonts of fonts-wine.

TSY_WINE=${TSY_WINE:-/usr/lib/wine/wine64}
TSY_WINESERVER=${TSY_WINESERVER:-/usr/lib/wine/wineserver64}
TSY_WINE_TIMEOUT=${TSY_WINE_TIMEOUT:-60}   # seconds for any single wine call

export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml='

tsy_log() { echo "[${TSY_LOG_NAME:-$(basename "$0")}] $*" >&2; }

tsy_die() {
  tsy_log "ERROR: $*"
  exit 1
}

# Runs one wine program with a time limit: tsy_wine SECONDS PROGRAM ARGS...
tsy_wine() {
  local seconds=$1
  shift
  timeout "$seconds" "$TSY_WINE" "$@"
}

# Writes the prefix's settings. Mode "test": no window manager integration
# (exact positions, no 2 s waits), no audio driver, and crashes end the
# process instead of opening a dialog. Mode "desktop": only what a person at
# a desktop needs too (the font replacements).
tsy_prefix_settings() {
  local mode=$1 reg=$WINEPREFIX/drive_c/tsy-settings.reg
  {
    printf 'REGEDIT4\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    printf '"Times New Roman"="Liberation Serif"\r\n'
    printf '"Arial"="Liberation Sans"\r\n'
    printf '"Courier New"="Liberation Mono"\r\n\r\n'
    if [[ $mode == test ]]; then
      printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n\r\n'
      printf '[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\r\n"Audio"=""\r\n\r\n'
      printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n\r\n'
    fi
  } >"$reg"
  tsy_wine "$TSY_WINE_TIMEOUT" regedit /S 'C:\tsy-settings.reg' || tsy_die "regedit failed in $WINEPREFIX"
  rm -f "$reg"
}

# Whether Wine has a sound device to play to: a PulseAudio (or PipeWire)
# server of this session, or an ALSA sound card with a playback device.
tsy_sound_device() {
  [[ -n ${XDG_RUNTIME_DIR:-} && -S $XDG_RUNTIME_DIR/pulse/native ]] && return 0
  grep -qE '^ *[0-9]+ \[' /proc/asound/cards 2>/dev/null || return 1
  compgen -G '/dev/snd/pcmC*D*p' >/dev/null
}

# Turns Wine's sound on or off in the prefix: tsy_prefix_sound on|off. Off
# empties Wine's list of audio drivers, so that Wine probes none (the ALSA
# library prints errors on a machine without a sound card); on removes that
# setting again, and Wine chooses its driver itself. The last choice is kept
# in the prefix, and the registry is only written when it changes.
tsy_prefix_sound() {
  local mode=$1 mark=$WINEPREFIX/.tsy-sound reg=$WINEPREFIX/drive_c/tsy-sound.reg
  [[ -f $mark && $(<"$mark") == "$mode" ]] && return 0
  {
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\r\n'
    if [[ $mode == off ]]; then printf '"Audio"=""\r\n'; else printf '"Audio"=-\r\n'; fi
  } >"$reg"
  tsy_wine "$TSY_WINE_TIMEOUT" regedit /S 'C:\tsy-sound.reg' || tsy_die "regedit failed in $WINEPREFIX"
  rm -f "$reg"
  echo "$mode" >"$mark"
}

# Creates a fresh prefix in DIR (mode test or desktop, see above), with the
# stock Windows fonts that Debian's Wine does not load by itself, and exports
# WINEPREFIX. In test mode its wineserver keeps running until it is ended
# (wineserver -k), so each later wine call starts faster. The log of the
# prefix's first start goes to LOG (default DIR/wineboot.log).
# tsy_make_prefix DIR [MODE] [LOG]
tsy_make_prefix() {
  local dir=$1 mode=${2:-test}
  mkdir -p "$dir"
  export WINEPREFIX
  WINEPREFIX=$(cd "$dir" && pwd)
  local log=${3:-$WINEPREFIX/wineboot.log}
  if [[ $mode == test ]]; then
    "$TSY_WINESERVER" -p || tsy_die "wineserver did not start"
  fi
  local started=$SECONDS
  tsy_wine 180 wineboot -i >"$log" 2>&1 || {
    cat "$log" >&2
    tsy_die "wineboot failed in $WINEPREFIX"
  }
  local fonts=$WINEPREFIX/drive_c/windows/Fonts
  mkdir -p "$fonts"
  cp /usr/share/wine/fonts/* "$fonts/" || tsy_die "cannot copy /usr/share/wine/fonts (is fonts-wine installed?)"
  tsy_prefix_settings "$mode"
  tsy_log "prefix $WINEPREFIX ready in $((SECONDS - started)) s"
}
