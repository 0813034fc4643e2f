# The layer table of src/CMakeLists.txt, one line per kexora_layer() call, bottom first:
# "<folder> <used folder>...", a call that runs over several lines joined.
/^[[:space:]]*kexora_layer\(/ { call = ""; open = 1 }
open {
  call = call " " $0
  if ($0 ~ /\)/) {
    open = 0
    sub(/^[[:space:]]*kexora_layer\(/, "", call); sub(/\).*/, "", call)
    gsub(/[[:space:]]+/, " ", call); sub(/^ /, "", call); sub(/ USES/, "", call)
    print call
  }
}
