def test_unknown_command_fails(cli):
    r = cli.run("nosuch")
    assert r.status == 1
    assert r.stdout == ""
