# Services the tests need, started on this machine only (unix sockets and
# 127.0.0.1) and stopped again by orve_stop_services. Sourced by scripts/test.
# Each service that comes up exports the variable the tests look for; a test
# whose service is missing skips itself and says why.

ORVE_SERVICES_DIR=""
ORVE_PULSE_STARTED=0
ORVE_SERVICE_PIDS=()

orve_start_services() {
  ORVE_SERVICES_DIR="$(mktemp -d /tmp/orve-services.XXXXXX)"
  # Qt and PulseAudio want a private runtime folder.
  export XDG_RUNTIME_DIR="$ORVE_SERVICES_DIR/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  orve_start_pulse
  orve_start_icecast
  orve_start_proxy
  orve_start_dbus
}

# A free TCP port on 127.0.0.1 (the kernel's choice; released at once).
orve_free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Waits up to 10 s for an HTTP answer from a URL: with the given code, or
# any answer at all for "any".
orve_wait_http() {
  local url="$1" code="$2" i got
  for i in $(seq 1 100); do
    got="$(curl -s -m 1 -o /dev/null -w '%{http_code}' "$url" 2>/dev/null)"
    [ "$got" = "$code" ] || { [ "$code" = any ] && [ "$got" != 000 ]; } && return 0
    sleep 0.1
  done
  return 1
}

# A real radio server: icecast2 on 127.0.0.1 with one mount, /stream.mp3,
# fed by ffmpeg with a looping 440 Hz tone. Exports ORVE_TEST_ICECAST_PORT
# and ORVE_TEST_ICECAST_ADMIN ("user:password" for the admin pages).
orve_start_icecast() {
  local missing
  for missing in icecast2 ffmpeg curl python3; do
    command -v "$missing" >/dev/null || { echo "services: $missing is not installed; the icecast test will skip" >&2; return 0; }
  done
  local dir="$ORVE_SERVICES_DIR/icecast" port source_pw admin_pw security=""
  port="$(orve_free_port)"
  source_pw="src$RANDOM$RANDOM"
  admin_pw="adm$RANDOM$RANDOM"
  mkdir -p "$dir/log"
  chmod 755 "$dir"
  if [ "$(id -u)" = 0 ]; then
    # icecast2 will not run as root: it drops to its own user, which must
    # reach and write the log folder.
    chmod 711 "$ORVE_SERVICES_DIR"
    chown icecast2:icecast "$dir/log"
    security="<security><chroot>0</chroot><changeowner><user>icecast2</user><group>icecast</group></changeowner></security>"
  fi
  cat >"$dir/icecast.xml" <<XML
<icecast>
  <location>test</location><admin>test@localhost</admin>
  <limits><clients>50</clients><sources>2</sources><source-timeout>10</source-timeout>
    <burst-on-connect>1</burst-on-connect><burst-size>65535</burst-size></limits>
  <authentication><source-password>$source_pw</source-password>
    <admin-user>admin</admin-user><admin-password>$admin_pw</admin-password></authentication>
  <hostname>127.0.0.1</hostname>
  <listen-socket><port>$port</port><bind-address>127.0.0.1</bind-address></listen-socket>
  <paths><basedir>/usr/share/icecast2</basedir><logdir>$dir/log</logdir>
    <webroot>/usr/share/icecast2/web</webroot><adminroot>/usr/share/icecast2/admin</adminroot></paths>
  <logging><accesslog>access.log</accesslog><errorlog>error.log</errorlog><loglevel>3</loglevel></logging>
  $security
</icecast>
XML
  ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=440:duration=10:sample_rate=44100,volume=4" \
    -ac 2 -c:a libmp3lame -b:a 128k -id3v2_version 0 "$dir/tone.mp3" || {
    echo "services: ffmpeg could not make the test tone; the icecast test will skip" >&2; return 0; }
  icecast2 -c "$dir/icecast.xml" >"$dir/icecast.out" 2>&1 &
  ORVE_SERVICE_PIDS+=($!)
  if ! orve_wait_http "http://127.0.0.1:$port/" any; then
    echo "services: icecast2 did not start (see $dir/icecast.out); the icecast test will skip" >&2
    return 0
  fi
  ffmpeg -nostdin -loglevel error -re -stream_loop -1 -i "$dir/tone.mp3" -c copy -f mp3 -id3v2_version 0 \
    -content_type audio/mpeg "icecast://source:$source_pw@127.0.0.1:$port/stream.mp3" \
    >"$dir/source.out" 2>&1 &
  ORVE_SERVICE_PIDS+=($!)
  if ! orve_wait_http "http://127.0.0.1:$port/stream.mp3" 200; then
    echo "services: the icecast source did not connect (see $dir/source.out); the icecast test will skip" >&2
    return 0
  fi
  export ORVE_TEST_ICECAST_PORT="$port"
  export ORVE_TEST_ICECAST_ADMIN="admin:$admin_pw"
}

# An HTTP proxy on 127.0.0.1 (tinyproxy). Exports ORVE_TEST_PROXY_PORT and
# ORVE_TEST_PROXY_LOG (its log, which names every request it forwarded).
orve_start_proxy() {
  command -v tinyproxy >/dev/null || { echo "services: tinyproxy is not installed; the proxy test will skip" >&2; return 0; }
  local dir="$ORVE_SERVICES_DIR/tinyproxy" port user=""
  port="$(orve_free_port)"
  mkdir -p "$dir"
  if [ "$(id -u)" = 0 ]; then
    chmod 711 "$ORVE_SERVICES_DIR"
    chmod 777 "$dir"
    user="User nobody
Group nogroup"
  fi
  cat >"$dir/tinyproxy.conf" <<CONF
Port $port
Listen 127.0.0.1
Timeout 60
MaxClients 20
Allow 127.0.0.1
LogFile "$dir/tinyproxy.log"
LogLevel Info
$user
CONF
  tinyproxy -d -c "$dir/tinyproxy.conf" >"$dir/tinyproxy.out" 2>&1 &
  ORVE_SERVICE_PIDS+=($!)
  # Any answer at all (tinyproxy says 400 to a request without a host) means it listens.
  if ! orve_wait_http "http://127.0.0.1:$port/" any; then
    echo "services: tinyproxy did not start (see $dir/tinyproxy.out); the proxy test will skip" >&2
    return 0
  fi
  export ORVE_TEST_PROXY_PORT="$port"
  export ORVE_TEST_PROXY_LOG="$dir/tinyproxy.log"
}

# A private D-Bus session bus, so the MPRIS tests (and playerctl) meet the
# player there and never on a desktop's own bus. Exports
# DBUS_SESSION_BUS_ADDRESS; without dbus-daemon the variable is unset, and
# the bus tests skip.
ORVE_DBUS_PREVIOUS_ADDRESS=""
orve_start_dbus() {
  ORVE_DBUS_PREVIOUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS-}"
  unset DBUS_SESSION_BUS_ADDRESS
  command -v dbus-daemon >/dev/null || { echo "services: dbus-daemon is not installed; the MPRIS tests will skip" >&2; return 0; }
  local dir="$ORVE_SERVICES_DIR/dbus" address="" i
  mkdir -p "$dir"
  dbus-daemon --session --print-address --nofork --address="unix:path=$dir/bus" \
    >"$dir/address" 2>"$dir/dbus.log" </dev/null &
  ORVE_SERVICE_PIDS+=($!)
  for i in $(seq 1 100); do
    address="$(head -n 1 "$dir/address" 2>/dev/null)"
    [ -n "$address" ] && break
    sleep 0.1
  done
  if [ -z "$address" ]; then
    echo "services: dbus-daemon did not start (see $dir/dbus.log); the MPRIS tests will skip" >&2
    return 0
  fi
  export DBUS_SESSION_BUS_ADDRESS="$address"
}

# A PulseAudio server with a null sink as the default device, so the real
# output path (PortAudio -> ALSA -> PulseAudio) can be played and recorded.
orve_start_pulse() {
  command -v pulseaudio >/dev/null || { echo "services: pulseaudio is not installed" >&2; return 0; }
  local log="$ORVE_SERVICES_DIR/pulseaudio.log"
  if ! pulseaudio -D -n --exit-idle-time=-1 --log-target="file:$log" \
      --load=module-native-protocol-unix \
      --load="module-null-sink sink_name=orve_null rate=44100" \
      --load=module-always-sink </dev/null >/dev/null 2>&1; then
    echo "services: PulseAudio did not start (see $log); the sound server test will skip" >&2
    return 0
  fi
  ORVE_PULSE_STARTED=1
  local i
  for i in $(seq 1 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
  done
  if ! pactl set-default-sink orve_null >/dev/null 2>&1; then
    echo "services: PulseAudio does not answer (see $log); the sound server test will skip" >&2
    return 0
  fi
  export ORVE_TEST_PULSE=1
}

orve_stop_services() {
  local pid
  for pid in "${ORVE_SERVICE_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  ORVE_SERVICE_PIDS=()
  unset ORVE_TEST_ICECAST_PORT ORVE_TEST_ICECAST_ADMIN ORVE_TEST_PROXY_PORT ORVE_TEST_PROXY_LOG
  unset DBUS_SESSION_BUS_ADDRESS
  [ -n "$ORVE_DBUS_PREVIOUS_ADDRESS" ] && export DBUS_SESSION_BUS_ADDRESS="$ORVE_DBUS_PREVIOUS_ADDRESS"
  if [ "$ORVE_PULSE_STARTED" = 1 ]; then
    pulseaudio --kill >/dev/null 2>&1 || true
  fi
  [ -n "$ORVE_SERVICES_DIR" ] && rm -rf "$ORVE_SERVICES_DIR"
  ORVE_SERVICES_DIR=""
}
