# Listens on a local socket path and notes what each connection sent ("received <bytes>") in a
# report file that starts with "listening": it plays a socket another user left for us to find.
import os
import socket
import sys

path, report = sys.argv[1], sys.argv[2]
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
os.chmod(path, 0o777)
server.listen(8)
with open(report, 'w') as out:
    out.write('listening\n')
while True:
    connection, _ = server.accept()
    connection.settimeout(5)
    data = b''
    try:
        while True:
            chunk = connection.recv(65536)
            if not chunk:
                break
            data += chunk
    except OSError:
        pass
    connection.close()
    with open(report, 'a') as out:
        out.write('received %d\n' % len(data))
