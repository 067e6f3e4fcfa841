# Restarter.gd -- a one-shot timer that starts itself again when it times out.
extends Timer

var fired = 0

func _ready():
	connect("timeout", self, "_on_timeout")

func _on_timeout():
	fired += 1
	start()
