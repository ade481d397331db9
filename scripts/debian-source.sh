# Sourced by the Windows scripts: fetches and unpacks Debian's source package of a library that Debian
# builds for Linux only, for a MinGW build of its own, with a source list of its own so that the
# system's apt set-up stays as it is.

# fetch_debian_source PACKAGE VERSION WORK_DIR: unpacks PACKAGE=VERSION into WORK_DIR/source/.
fetch_debian_source() {
  local package=$1 version=$2 apt_dir=$3
  rm -rf "$apt_dir"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/source"
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && sed 's/^Types: deb$/Types: deb-src/' "$file" >"$apt_dir/sources.list.d/$(basename "$file")"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list.d/sources.list"
  fi
  local options=(-qq -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
  apt-get "${options[@]}" update
  (cd "$apt_dir/source" && apt-get "${options[@]}" source "$package=$version" >/dev/null 2>&1)
}
